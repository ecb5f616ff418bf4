#pragma once

#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantMap>

#include <cstdio>
#include <functional>
#include <memory>

// What every drawing benchmark starts from: the simulated platform with the interface language
// settled, and an engine that finds the program's QML module. `prepare` sets the platform up
// (stored defaults, the clock) before the language is read from it.
struct BenchScene
{
    explicit BenchScene(const std::function<void(SimPlatform &)> &prepare = {})
        : sim(&SimPlatform::install())
    {
        if (prepare)
            prepare(*sim);
        (void)LanguageManager::shared();
        sim->simQueue().runUntilIdle();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    SimPlatform *sim;
    QQmlEngine engine;
};

// A plain shown window standing for the main window that sheets open over; null, with the reason
// on the error output under `benchName`, when it cannot be made.
inline std::unique_ptr<QQuickWindow> makeMainWindow(QQmlEngine &engine, const char *benchName)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 600; height: 550; visible: true }\n",
        QUrl(QStringLiteral("qrc:/bench/Main.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        std::fprintf(stderr, "%s: %s\n", benchName, qPrintable(component.errorString()));
    return window;
}

// Makes `component`'s sheet over `main` with `properties` (a presented sheet shows itself at
// once); the caller owns it.
inline std::unique_ptr<QQuickWindow> presentSheet(
    QQmlComponent &component, QQuickWindow *main, const QVariantMap &properties = {})
{
    QObject *object = component.beginCreate(component.engine()->rootContext());
    auto *sheet = qobject_cast<QQuickWindow *>(object);
    if (sheet)
        sheet->setTransientParent(main);
    if (!properties.isEmpty())
        component.setInitialProperties(object, properties);
    component.completeCreate();
    return std::unique_ptr<QQuickWindow>(sheet);
}
