#include "devices/keyboardlistrefresh.h"

#include "platform/clock.h"
#include "platform/consolelines.h"
#include "platform/platform.h"

#include <QStringBuilder>

using ConsoleLines::say;

KeyboardListRefresh::KeyboardListRefresh(Apply apply)
    : m_apply(std::move(apply))
    , m_lastDeviceRefreshTime(Platform::current().clock().monotonic())
{ }

MainQueue::Task KeyboardListRefresh::whileAlive(std::function<void(KeyboardListRefresh &)> task)
{
    return ::whileAlive(*this, m_alive, std::move(task));
}

void KeyboardListRefresh::startRefreshTimer()
{
    Platform::current().mainQueue().async(whileAlive([](KeyboardListRefresh &self) {
        self.refreshDeviceList();
        // A precise timer on the Linux backend, so a tick meant for 10 s is not taken at 9.99 s.
        self.m_timers.append(Platform::current().mainQueue().every(kRefreshTimerInterval,
            self.whileAlive([](KeyboardListRefresh &refresh) { refresh.refreshDeviceList(); })));
    }));
}

void KeyboardListRefresh::invalidateTimers()
{
    for (MainQueue::TimerId timer : std::as_const(m_timers))
        Platform::current().mainQueue().cancel(timer);
    m_timers.clear();
    say(QStringLiteral("已取消所有定时器"));
}

void KeyboardListRefresh::refreshDeviceList()
{
    say(QStringLiteral("手动刷新设备列表"));
    const double now = Platform::current().clock().monotonic();
    // Timers fire a few milliseconds early or late, and a refresh is stamped when its tick is
    // handled: without this slack the tick 10 s after a late one falls short by a hair and every
    // other refresh is skipped (one every 15 s instead of 10 s).
    if (now - m_lastDeviceRefreshTime + kRefreshIntervalSlack < minDeviceRefreshInterval) {
        say(QStringLiteral("刷新间隔太短，跳过刷新"));
        return;
    }
    m_lastDeviceRefreshTime = now;
    const QList<KeyboardDeviceEntry> list = HIDDeviceManager::shared().getConnectedDevices();
    say(QStringLiteral("获取到设备列表: ") % HIDDeviceManager::describe(list));
    Platform::current().mainQueue().async(
        whileAlive([list](KeyboardListRefresh &self) { self.m_apply(list); }));
}
