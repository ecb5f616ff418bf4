#pragma once

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// Tells when event nodes appear in or leave the input folder, through inotify on the main
// thread: no timer, and no wakeups while nothing changes.
class InputDirWatch
{
public:
    using Changed = std::function<void()>;

    explicit InputDirWatch(Changed changed);
    ~InputDirWatch();
    InputDirWatch(const InputDirWatch &) = delete;
    InputDirWatch &operator=(const InputDirWatch &) = delete;

    // False when the folder cannot be watched (it does not exist, or inotify is unavailable).
    bool start(const QString &dir);
    void stop();

private:
    void readEvents();

    Changed m_changed;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
