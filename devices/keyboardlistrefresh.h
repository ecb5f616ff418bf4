#pragma once

#include "devices/hiddevicemanager.h"
#include "platform/mainqueue.h"

#include <QList>

#include <functional>
#include <memory>

// The keyboard view model's periodic fetch of the keyboard list: a tick every
// kRefreshTimerInterval, a fetch at most once per minDeviceRefreshInterval (the first counted
// from creation) however often it is asked, each fetched list handed on through the main queue.
class KeyboardListRefresh
{
public:
    static constexpr double minDeviceRefreshInterval = 10.0;
    static constexpr double kRefreshTimerInterval = 5.0;
    // How far short of minDeviceRefreshInterval a refresh may come and still be performed.
    static constexpr double kRefreshIntervalSlack = 0.02;

    using Apply = std::function<void(const QList<KeyboardDeviceEntry> &)>;
    // `apply` runs on the main queue, and only while this object exists.
    explicit KeyboardListRefresh(Apply apply);
    KeyboardListRefresh(const KeyboardListRefresh &) = delete;
    KeyboardListRefresh &operator=(const KeyboardListRefresh &) = delete;

    void refreshDeviceList();
    // Queues a refresh and, after it, the repeating timer.
    void startRefreshTimer();
    void invalidateTimers();

private:
    [[nodiscard]] MainQueue::Task whileAlive(std::function<void(KeyboardListRefresh &)> task);

    Apply m_apply;
    double m_lastDeviceRefreshTime; // monotonic seconds
    QList<MainQueue::TimerId> m_timers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
