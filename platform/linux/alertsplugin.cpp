// The entry point of the alert plugin (libtarnello_alerts.so), loaded by PluginAlerts.

#include "platform/linux/qmlalerts.h"

#include <memory>

extern "C" Q_DECL_EXPORT int tarnello_run_alert(const Alerts::Alert *alert)
{
    // One alert window maker for the life of the process; the QML engine is made at its first use.
    static std::unique_ptr<QmlAlerts> alerts = std::make_unique<QmlAlerts>();
    return alerts->runModal(*alert);
}
