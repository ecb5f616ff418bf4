#pragma once

#include "platform/alerts.h"
#include "platform/linux/consolealerts.h"

#include <QLibrary>

class Console;
class MainQueue;

// Alerts shown by the QML alert window, which lives in a plugin loaded at the first alert: the
// program runs without the QML engine in memory until it has something to say. When the plugin
// cannot be loaded, the alert goes to the console and is declined.
class PluginAlerts : public Alerts
{
public:
    PluginAlerts(Console &console, MainQueue &queue);

    void show(const Alert &alert, Answer answer) override;

    // Where the plugin is looked for: beside the program (a build tree), then in ../lib/tarnello.
    [[nodiscard]] static QStringList pluginPaths();

private:
    using ShowAlert = void (*)(const Alerts::Alert *, const Alerts::Answer *);
    ShowAlert resolve();

    Console &m_console;
    ConsoleAlerts m_fallback; // where the plugin cannot be loaded
    QLibrary m_library;
    ShowAlert m_show = nullptr;
    bool m_tried = false;
};
