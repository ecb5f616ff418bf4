/*
 * Passes a signal from its handler to the event loop over a global socket pair: the handler writes
 * a byte at one end, and a notifier on the other quits the application.
 */
#include "platform/linux/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_fds[2] = {-1, -1};
}

QuitSignals::QuitSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        // Drains the pending bytes, or the notifier would fire again; the non-blocking read fails
        // once empty and ends the loop.
        while (read(g_fds[1], &byte, 1) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Default actions come back before the sockets close, so a later signal does not enter the
    // handler.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    close(g_fds[0]);
    close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void QuitSignals::handle(int)
{
    // Only async-signal-safe work here: one byte into the socket wakes the event loop.
    const char byte = 1;
    if (g_fds[0] >= 0)
        (void)!write(g_fds[0], &byte, 1);
}
