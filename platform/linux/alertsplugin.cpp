// The entry point of the alert plugin (libtarnello_alerts.so), loaded by PluginAlerts.

#include "platform/linux/qmlalerts.h"

#include <memory>

extern "C" Q_DECL_EXPORT void tarnello_show_alert(const Alerts::Alert *alert, const Alerts::Answer *answer)
{
    // One alert window maker for the life of the process, so that alerts wait for each other;
    // the QML engine is made at its first use.
    static std::unique_ptr<QmlAlerts> alerts = std::make_unique<QmlAlerts>();
    alerts->show(*alert, *answer);
}
