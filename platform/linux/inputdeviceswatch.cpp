#include "platform/linux/inputdeviceswatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputDirWatch::InputDirWatch(Changed changed)
    : m_changed(std::move(changed))
{ }

InputDirWatch::~InputDirWatch()
{
    m_notifier.reset();
    stop();
}

bool InputDirWatch::start(const QString &dir)
{
    stop();
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    // udev creates a node first and sets its owner and mode a moment later, so a node that was
    // not yet readable when it appeared becomes so with an attribute change.
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
    if (inotify_add_watch(fd, QFile::encodeName(dir).constData(), mask) < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(
        m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
    return true;
}

void InputDirWatch::stop()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        // The watch may be stopped from inside its own notification.
        m_notifier.release()->deleteLater();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void InputDirWatch::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0)
        return;
    bool relevant = false;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
        const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
        if (event->mask & IN_Q_OVERFLOW)
            relevant = true;
        else if (event->len > 0 && std::strncmp(event->name, "event", 5) == 0)
            relevant = true;
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    if (relevant && m_changed)
        m_changed();
}
