#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

// One libpulse client connection, served by a thread of its own (pa_threaded_mainloop) that sleeps
// in poll while nothing is asked. Callers take the lock, make a request and wait for its answer
// no longer than a deadline. A connection the server dropped is made again at the next request.
// Statuses are 0 or a libpulse error code (PA_ERR_*).
class PulseConnection
{
public:
    // server: a libpulse server address ("unix:/path"); empty lets libpulse choose (PULSE_SERVER,
    // client.conf, the session's socket). Connecting starts here and does not wait.
    explicit PulseConnection(const QByteArray &server);
    ~PulseConnection();
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    // Holds the lock that libpulse's own thread takes while it runs callbacks; every member
    // below but close() needs it held.
    class Locker
    {
    public:
        explicit Locker(PulseConnection &connection);
        ~Locker();
        Locker(const Locker &) = delete;
        Locker &operator=(const Locker &) = delete;

    private:
        pa_threaded_mainloop *m_mainloop;
    };

    // Disconnects and stops the thread (not with the lock held); every request then fails.
    void close();

    // 0 once connected, reconnecting first when the server went away.
    [[nodiscard]] int ensureReady(const QDeadlineTimer &deadline);
    // Waits until op has run its callback (0), or fails: the connection broke, or the deadline
    // passed, in which case op is cancelled so that its callback never runs. Takes op over; a
    // null op (the request could not be made) gives the context's error.
    [[nodiscard]] int wait(pa_operation *op, const QDeadlineTimer &deadline);
    // Connected and answering: requests that nobody waits for may go out.
    [[nodiscard]] bool isReady() const;
    [[nodiscard]] pa_context *context() const { return m_context; }
    // The context's error, or fallback when it has none, so a failure never reads as 0.
    [[nodiscard]] int error(int fallback) const;

private:
    int connect();
    void dropContext();
    template <typename Done>
    bool waitUntil(Done done, const QDeadlineTimer &deadline);
    void markStalled();
    static void onStateChanged(pa_context *context, void *self);
    static void onProbeAnswered(pa_context *context, const struct pa_server_info *info, void *self);

    QByteArray m_server;
    pa_threaded_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    // A wait ran out and the server has said nothing since: further requests fail at once
    // rather than each blocking the caller for a full timeout.
    bool m_stalled = false;
};
