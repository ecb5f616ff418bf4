#include "platform/linux/pulseconnection.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>

namespace {

struct Timeout
{
    pa_threaded_mainloop *mainloop;
    bool expired = false;
};

void onTimeout(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *timeout = static_cast<Timeout *>(userdata);
    timeout->expired = true;
    pa_threaded_mainloop_signal(timeout->mainloop, 0);
}

void onOperationStateChanged(pa_operation *, void *mainloop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(mainloop), 0);
}

bool isConnecting(pa_context_state_t state)
{
    return state == PA_CONTEXT_UNCONNECTED || state == PA_CONTEXT_CONNECTING
        || state == PA_CONTEXT_AUTHORIZING || state == PA_CONTEXT_SETTING_NAME;
}

} // namespace

PulseConnection::PulseConnection(const QByteArray &server)
    : m_server(server)
{
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop)
        return;
    pa_threaded_mainloop_set_name(m_mainloop, "tarnello-pulse");
    if (pa_threaded_mainloop_start(m_mainloop) < 0) {
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        return;
    }
    Locker locker(*this);
    (void)connect(); // a failure shows at the first request, which tries again
}

PulseConnection::~PulseConnection() { close(); }

PulseConnection::Locker::Locker(PulseConnection &connection)
    : m_mainloop(connection.m_mainloop)
{
    if (m_mainloop)
        pa_threaded_mainloop_lock(m_mainloop);
}

PulseConnection::Locker::~Locker()
{
    if (m_mainloop)
        pa_threaded_mainloop_unlock(m_mainloop);
}

void PulseConnection::close()
{
    if (!m_mainloop)
        return;
    pa_threaded_mainloop_lock(m_mainloop);
    dropContext();
    pa_threaded_mainloop_unlock(m_mainloop);
    // Stopping joins the thread, so it must not hold the lock the thread is waiting for.
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
    m_mainloop = nullptr;
}

int PulseConnection::connect()
{
    dropContext();
    m_stalled = false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), "Tarnello");
    if (!m_context)
        return PA_ERR_INTERNAL;
    pa_context_set_state_callback(m_context, &PulseConnection::onStateChanged, this);
    // No autospawn: a volume key must never start a sound server of its own. A missing server
    // fails here at once (a unix socket refuses synchronously), so requests fail fast.
    const char *server = m_server.isEmpty() ? nullptr : m_server.constData();
    if (pa_context_connect(m_context, server, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return error(PA_ERR_CONNECTIONREFUSED);
    return 0;
}

void PulseConnection::dropContext()
{
    if (!m_context)
        return;
    // Disconnecting cancels the context's operations: none of their callbacks runs afterwards,
    // and streams see their final state change now, while their owners still exist.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

int PulseConnection::ensureReady(const QDeadlineTimer &deadline)
{
    if (!m_mainloop)
        return PA_ERR_INTERNAL;
    if (!m_context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
        if (const int status = connect(); status != 0)
            return status;
    }
    if (m_stalled)
        return PA_ERR_TIMEOUT;
    const auto connected = [this] { return !isConnecting(pa_context_get_state(m_context)); };
    if (!waitUntil(connected, deadline)) {
        markStalled();
        return PA_ERR_TIMEOUT;
    }
    return pa_context_get_state(m_context) == PA_CONTEXT_READY ? 0 : error(PA_ERR_CONNECTIONREFUSED);
}

int PulseConnection::wait(pa_operation *op, const QDeadlineTimer &deadline)
{
    if (!op)
        return error(PA_ERR_BADSTATE);
    pa_operation_set_state_callback(op, &onOperationStateChanged, m_mainloop);
    const bool finished
        = waitUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, deadline);
    const pa_operation_state_t state = pa_operation_get_state(op);
    if (!finished) {
        // Cancelled under the lock, the callback can no longer write into the caller's frame.
        pa_operation_cancel(op);
        markStalled();
    }
    pa_operation_unref(op);
    if (!finished)
        return PA_ERR_TIMEOUT;
    // Cancelled by libpulse itself: the connection went down before the answer came.
    return state == PA_OPERATION_DONE ? 0 : error(PA_ERR_CONNECTIONTERMINATED);
}

bool PulseConnection::isReady() const
{
    return m_context && !m_stalled && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

int PulseConnection::error(int fallback) const
{
    const int code = m_context ? pa_context_errno(m_context) : 0;
    return code != PA_OK ? code : fallback;
}

// pa_threaded_mainloop_wait has no timeout, so a timer event on the loop itself wakes the
// waiter at the deadline. It exists only while someone waits: an idle loop has no timers.
template <typename Done>
bool PulseConnection::waitUntil(Done done, const QDeadlineTimer &deadline)
{
    if (done())
        return true;
    const qint64 remainingUs = deadline.remainingTimeNSecs() / 1000;
    if (remainingUs <= 0)
        return false;
    Timeout timeout{m_mainloop};
    pa_time_event *timer
        = pa_context_rttime_new(m_context, pa_rtclock_now() + pa_usec_t(remainingUs), &onTimeout, &timeout);
    if (!timer)
        return false;
    while (!done() && !timeout.expired)
        pa_threaded_mainloop_wait(m_mainloop);
    pa_threaded_mainloop_get_api(m_mainloop)->time_free(timer);
    return done();
}

void PulseConnection::markStalled()
{
    m_stalled = true;
    // A connected server gets one cheap request; its answer, whenever it comes, shows that
    // the server is back. One still connecting shows life by a state change instead.
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return;
    if (pa_operation *probe = pa_context_get_server_info(m_context, &onProbeAnswered, this))
        pa_operation_unref(probe);
}

void PulseConnection::onStateChanged(pa_context *, void *self)
{
    auto *connection = static_cast<PulseConnection *>(self);
    connection->m_stalled = false;
    pa_threaded_mainloop_signal(connection->m_mainloop, 0);
}

void PulseConnection::onProbeAnswered(pa_context *, const pa_server_info *, void *self)
{
    static_cast<PulseConnection *>(self)->m_stalled = false;
}
