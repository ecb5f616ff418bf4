#pragma once

#include "platform/keymonitors.h"

#include <QList>

#include <vector>

// Event monitors in memory. Tests send events to this application (injectLocal) or to another
// one (injectGlobal) and see which ones the application's windows received.
class SimKeyMonitors : public KeyMonitors
{
public:
    Token addLocalMonitor(quint64 eventMask, LocalHandler handler) override;
    Token addGlobalMonitor(quint64 eventMask, GlobalHandler handler) override;
    void removeMonitor(Token token) override;

    // Returns true when a local monitor swallowed the event; otherwise the windows got it.
    bool injectLocal(const Event &event);
    void injectGlobal(const Event &event);

    // Events that reached this application's windows, in order.
    [[nodiscard]] const QList<Event> &reachedWindows() const { return m_reachedWindows; }
    [[nodiscard]] int localMonitorCount() const { return int(m_local.size()); }
    [[nodiscard]] int globalMonitorCount() const { return int(m_global.size()); }
    // Lets a test refuse either kind of monitor, as a platform may.
    void setCanInstall(bool local, bool global)
    {
        m_canInstallLocal = local;
        m_canInstallGlobal = global;
    }

private:
    template <class Handler>
    struct Monitor
    {
        Token token;
        quint64 mask;
        Handler handler;
    };
    std::vector<Monitor<LocalHandler>> m_local;
    std::vector<Monitor<GlobalHandler>> m_global;
    Token m_nextToken = 1;
    bool m_canInstallLocal = true;
    bool m_canInstallGlobal = true;
    QList<Event> m_reachedWindows;
};
