#include "platform/linux/pluginalerts.h"

#include "platform/console.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringBuilder>

PluginAlerts::PluginAlerts(Console &console, MainQueue &queue)
    : m_console(console)
    , m_fallback(console, queue)
{ }

QStringList PluginAlerts::pluginPaths()
{
    const QDir dir(QCoreApplication::applicationDirPath());
    return {dir.filePath(QStringLiteral("libtarnello_alerts.so")),
        QDir::cleanPath(dir.filePath(QStringLiteral("../lib/tarnello/libtarnello_alerts.so")))};
}

PluginAlerts::ShowAlert PluginAlerts::resolve()
{
    if (m_tried)
        return m_show;
    m_tried = true;
    QString errors;
    for (const QString &path : pluginPaths()) {
        m_library.setFileName(path);
        if (m_library.load()) {
            m_show = reinterpret_cast<ShowAlert>(m_library.resolve("tarnello_show_alert"));
            if (m_show)
                return m_show;
        }
        errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) % m_library.errorString();
    }
    m_console.writeLine(QStringLiteral("Alerts - 无法加载提示窗口: ") % errors);
    return nullptr;
}

void PluginAlerts::show(const Alert &alert, Answer answer)
{
    if (ShowAlert showAlert = resolve()) {
        showAlert(&alert, &answer);
        return;
    }
    m_fallback.show(alert, std::move(answer));
}
