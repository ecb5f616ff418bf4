#pragma once

#include "platform/alerts.h"

#include <QLibrary>

class Console;

// Alerts shown by the QML alert window, which lives in a plugin loaded at the first alert: the
// program runs without the QML engine in memory until it has something to say. When the plugin
// cannot be loaded, the alert goes to the console and is declined.
class PluginAlerts : public Alerts
{
public:
    explicit PluginAlerts(Console &console);

    int runModal(const Alert &alert) override;

    // Where the plugin is looked for: beside the program (a build tree), then in ../lib/tarnello.
    [[nodiscard]] static QStringList pluginPaths();

private:
    using RunAlert = int (*)(const Alerts::Alert *);
    RunAlert resolve();

    Console &m_console;
    QLibrary m_library;
    RunAlert m_run = nullptr;
    bool m_tried = false;
};
