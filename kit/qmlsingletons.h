#pragma once

#include "language/languagemanager.h"
#include "theme/thememanager.h"

#include <QJSEngine>
#include <QQmlEngine>

// The shared services as QML singletons. QML gets the one shared instance, never a second one,
// and never owns it: without C++ ownership the engine would delete the shared object at exit.
template <class Service>
Service *sharedForQml()
{
    Service *service = &Service::shared();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

struct LanguageManagerForeign
{
    Q_GADGET
    QML_FOREIGN(LanguageManager)
    QML_SINGLETON
    QML_NAMED_ELEMENT(LanguageManager)
public:
    static LanguageManager *create(QQmlEngine *, QJSEngine *) { return sharedForQml<LanguageManager>(); }
};

struct ThemeManagerForeign
{
    Q_GADGET
    QML_FOREIGN(ThemeManager)
    QML_SINGLETON
    QML_NAMED_ELEMENT(ThemeManager)
public:
    static ThemeManager *create(QQmlEngine *, QJSEngine *) { return sharedForQml<ThemeManager>(); }
};

// The theme's cases for QML ("Theme.dark").
namespace ThemesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Themes)
QML_NAMED_ELEMENT(Theme)
} // namespace ThemesForeign
