#pragma once

#include "engine/shortcut.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// What the editor shows of each system action: its symbol, its title key and its highlight
// colour, for all thirteen actions; and the two groups of actions the editor's picker offers.
namespace SystemActionTable {

struct Category
{
    QString titleKey;
    QList<SystemActionType> actions;
};

[[nodiscard]] QString iconName(SystemActionType type);
// "system.action." followed by the raw value.
[[nodiscard]] QString titleKey(SystemActionType type);
// One of the desktop's standard colours, as it is now (light or dark appearance).
[[nodiscard]] QColor color(SystemActionType type);
// Common (lock screen, sleep), then media (volume up, volume down, mute).
[[nodiscard]] const QList<Category> &categories();

// How many columns of at least `minimum` points, `spacing` apart, fit `width`: never fewer than one.
[[nodiscard]] int adaptiveColumnCount(qreal width, qreal minimum, qreal spacing);

} // namespace SystemActionTable

// The table for QML, by raw value ("lockScreen"). A raw value that names no action gives an
// empty name and a clear colour.
class SystemActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString iconName(const QString &rawValue) const;
    // The title in the interface language; pass LanguageManager.revision from a binding.
    Q_INVOKABLE QString title(const QString &rawValue, int revision = 0) const;
    // Pass SystemColors.revision from a binding.
    Q_INVOKABLE QColor color(const QString &rawValue, int revision = 0) const;
    // [{ title, actions: [raw values] }], the titles looked up now.
    Q_INVOKABLE QVariantList categories() const;
    Q_INVOKABLE int columnCount(qreal width, qreal minimum, qreal spacing) const
    {
        return SystemActionTable::adaptiveColumnCount(width, minimum, spacing);
    }
};
