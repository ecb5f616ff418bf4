#pragma once

#include "platform/eventtaps.h"
#include "platform/keymonitors.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

// Key event monitors on Linux. Local monitors filter the key events that Qt delivers to this
// application's windows (an application-wide event filter); global monitors listen on a tap of
// the session's tap chain and hear its events only while this application is not active,
// since the active one gets them through its windows.
class QtKeyMonitors : public QObject, public KeyMonitors
{
public:
    // The virtual key code of an evdev KEY_* code, or no value for a key without one.
    using EvdevToVirtual = std::function<std::optional<quint16>(quint32 evdevCode)>;
    using IsActive = std::function<bool()>;

    // `isActive` defaults to QGuiApplication's application state.
    QtKeyMonitors(EventTaps &taps, EvdevToVirtual evdevToVirtual, IsActive isActive = {});
    ~QtKeyMonitors() override;

    Token addLocalMonitor(quint64 eventMask, LocalHandler handler) override;
    Token addGlobalMonitor(quint64 eventMask, GlobalHandler handler) override;
    void removeMonitor(Token token) override;

    // The monitor event for a Qt key event, or no value for one without a virtual key code.
    [[nodiscard]] std::optional<Event> translate(const QKeyEvent &event) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Local
    {
        Token token;
        quint64 mask;
        LocalHandler handler;
    };
    struct Global
    {
        Token token;
        EventTaps::TapId tap;
    };
    bool deliverLocal(const Event &event);
    void updateFilter();

    EventTaps &m_taps;
    EvdevToVirtual m_evdevToVirtual;
    IsActive m_isActive;
    std::vector<Local> m_local;
    std::vector<Global> m_global;
    Token m_nextToken = 1;
    bool m_filterInstalled = false;
    // The answer given at a key's ShortcutOverride, which Qt sends just before its KeyPress.
    struct Overridden
    {
        quint32 scanCode;
        bool autorepeat;
        bool swallowed;
    };
    std::optional<Overridden> m_overridden;
};
