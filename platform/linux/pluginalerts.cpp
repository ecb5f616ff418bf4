/*
 * Shows an alert through a function taken from a shared library, looked for at the first alert and
 * kept for later ones; without it, the text goes to the console and a fixed choice is returned.
 */
#include "platform/linux/pluginalerts.h"

#include "platform/console.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringBuilder>

#include <algorithm>

PluginAlerts::PluginAlerts(Console &console)
    : m_console(console)
{ }

QStringList PluginAlerts::pluginPaths()
{
    const QDir dir(QCoreApplication::applicationDirPath());
    return {dir.filePath(QStringLiteral("libtarnello_alerts.so")),
        QDir::cleanPath(dir.filePath(QStringLiteral("../lib/tarnello/libtarnello_alerts.so")))};
}

PluginAlerts::RunAlert PluginAlerts::resolve()
{
    if (m_tried)
        return m_run;
    // Set before the search, so a failed one is not repeated, nor its message.
    m_tried = true;
    QString errors;
    for (const QString &path : pluginPaths()) {
        m_library.setFileName(path);
        if (m_library.load()) {
            m_run = reinterpret_cast<RunAlert>(m_library.resolve("tarnello_run_alert"));
            if (m_run)
                return m_run;
        }
        errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) % m_library.errorString();
    }
    m_console.writeLine(QStringLiteral("Alerts - 无法加载提示窗口: ") % errors);
    return nullptr;
}

int PluginAlerts::runModal(const Alert &alert)
{
    if (RunAlert run = resolve())
        return run(&alert);
    m_console.writeLine(alert.messageText % QStringLiteral(": ") % alert.informativeText);
    // Answers as the last button: three buttons give kFirstButtonResponse + 2, and an empty list
    // counts as one, giving kFirstButtonResponse.
    return kFirstButtonResponse + int(std::max<qsizetype>(alert.buttons.size(), 1)) - 1;
}
