/*
 * Tests the PulseAudio backend at two levels: pure volume arithmetic and tone data, which need no
 * server, and live behaviour against the server named by PULSE_SERVER. The live tests drive a
 * PulseAudio object and then ask ServerClient, a separate libpulse connection, what the server
 * really holds. That client is created once in initTestCase and shared; when it is null, the tests
 * that use it skip. Before each test or data row, init puts the default sink and its volume back
 * to a known state, and several tests compare against that 0.5 on both channels. Small scoped
 * helpers fake a hung server, freeze the real one or change the environment, and undo it on
 * leaving scope.
 */
#include "platform/linux/pulseaudio.h"
#include "platform/linux/pulseeventsound.h"
#include "platform/linux/pulsevolume.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <pulse/pulseaudio.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char *kTestSink = "test"; // the null sink the test services load
constexpr const char *kSecondSink = "tarnello_second";
// Taken from the backend's own constant, so the bounds in the timeout tests move with it.
constexpr int kTimeoutMs = int(PulseAudio::kTimeout.count());
constexpr const char *kNoServer
    = "needs a PulseAudio server: PULSE_SERVER is unset (run under scripts/test-services.sh)";
// Well under the backend's timeout: what "at once" means for a call that must not wait.
constexpr int kPromptMs = 100;

// Turns fractions of full volume into libpulse's integer scale, where PA_VOLUME_NORM (65536) is
// 1.0: 0.5 becomes 32768 and 0.3 rounds from 19660.8 to 19661. Values above 1.0 are kept as a
// boost. The list must not hold more than PA_CHANNELS_MAX entries, since the array in pa_cvolume
// has that fixed size.
pa_cvolume channels(const QList<double> &levels)
{
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = quint8(levels.size());
    for (int i = 0; i < levels.size(); ++i)
        volume.values[i] = pa_volume_t(std::lround(levels[i] * PA_VOLUME_NORM));
    return volume;
}

// The inverse of channels(), without clamping, so a boosted channel shows as more than 1.0 and a
// test can notice it.
QList<double> levels(const pa_cvolume &volume)
{
    QList<double> result;
    for (int i = 0; i < volume.channels; ++i)
        result.append(double(volume.values[i]) / PA_VOLUME_NORM);
    return result;
}

// Lists of different length never match, so a sink with an unexpected channel count fails the
// comparison. The default tolerance of 0.01 is for values that went through the server; the
// arithmetic tests pass a tighter one.
bool near(const QList<double> &actual, const QList<double> &expected, double tolerance = 0.01)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return false;
    }
    return true;
}

QByteArray describe(const QList<double> &values)
{
    QByteArray text;
    for (double value : values)
        text += QByteArray::number(value, 'f', 3) + ' ';
    return text;
}

// A plain libpulse client of the test's own, on a loop that runs only while it waits, so that
// the backend is checked against what the server reports rather than against itself.
class ServerClient
{
public:
    // Connecting is asynchronous, so the constructor turns the loop until the context is either
    // ready or has failed. It reports nothing itself: the caller must check isReady(). Subscribing
    // has to wait for the ready state, because a context takes no operations before it.
    ServerClient()
    {
        m_mainloop = pa_mainloop_new();
        m_context = pa_context_new(pa_mainloop_get_api(m_mainloop), "pulseaudiotest");
        // The context keeps this pointer for its event callback, so the object must stay at one
        // address for its whole life; the test class holds it through a unique_ptr.
        pa_context_set_subscribe_callback(m_context, &ServerClient::onEvent, this);
        // A null server name makes libpulse choose the server from its environment and
        // configuration, PULSE_SERVER included. The no-autospawn flag keeps it from starting a
        // daemon when none answers.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        runUntil([this] { return !isConnecting(); });
        if (isReady())
            run(pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    }
    ~ServerClient()
    {
        // The context works through the main loop's API, so it has to be disconnected and released
        // before the loop is freed.
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_mainloop_free(m_mainloop);
    }

    [[nodiscard]] bool isReady() const { return pa_context_get_state(m_context) == PA_CONTEXT_READY; }
    // Counts only events already dispatched. The loop stands still between calls, so the number
    // changes just while runUntil is turning it.
    [[nodiscard]] int newSinkInputs() const { return m_newSinkInputs; }

    // Turns the loop until done() holds, or returns false once the time is up. The condition is
    // tested before the deadline, so one that already holds succeeds without a turn of the loop.
    // All callbacks of this client run inside the dispatch step here, on the test's own thread,
    // which is why their results need no locking.
    template <typename Done>
    bool runUntil(Done done, int ms = 5000)
    {
        const QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            // The wait is in microseconds: at most 20 ms pass before the condition and the
            // deadline are looked at again, even when the server sends nothing.
            pa_mainloop_prepare(m_mainloop, 20000);
            pa_mainloop_poll(m_mainloop);
            pa_mainloop_dispatch(m_mainloop);
        }
        return true;
    }

    // Waits for one request and takes over the caller's reference to it. A null operation, which
    // libpulse returns when a request could not be sent, counts as a failure. True means that the
    // server answered, not that it agreed; callers learn that from what their callback stored.
    bool run(pa_operation *op)
    {
        if (!op)
            return false;
        const bool ended = runUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        const bool done = ended && pa_operation_get_state(op) == PA_OPERATION_DONE;
        // The callbacks write into local variables of the calling method. Cancelling keeps a late
        // answer from writing to them after that method has returned.
        if (!ended)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return done;
    }

    // The index stays PA_INVALID_INDEX when the request fails or times out, so callers test for
    // that value before they use it.
    quint32 loadModule(const char *name, const QByteArray &arguments)
    {
        quint32 index = PA_INVALID_INDEX;
        const auto loaded = [](pa_context *, uint32_t i, void *out) { *static_cast<quint32 *>(out) = i; };
        run(pa_context_load_module(m_context, name, arguments.constData(), loaded, &index));
        return index;
    }
    bool unloadModule(quint32 index)
    {
        bool ok = false;
        run(pa_context_unload_module(m_context, index, &ServerClient::onSuccess, &ok));
        return ok;
    }
    bool setDefaultSink(const char *name)
    {
        bool ok = false;
        run(pa_context_set_default_sink(m_context, name, &ServerClient::onSuccess, &ok));
        return ok;
    }

    struct Sink
    {
        // An unknown sink keeps this default. Adding 1 to it, as the tests do to get a device id,
        // wraps to 0, the id that means no device.
        quint32 index = PA_INVALID_INDEX;
        pa_cvolume volume{};
    };
    Sink sink(const char *name)
    {
        Sink sink;
        // libpulse calls this once with the sink and again with a null info to mark the end of the
        // list, or only with null on an error. Without the check, the closing call would
        // dereference null.
        const auto answered = [](pa_context *, const pa_sink_info *info, int, void *out) {
            if (info)
                *static_cast<Sink *>(out) = Sink{info->index, info->volume};
        };
        run(pa_context_get_sink_info_by_name(m_context, name, answered, &sink));
        return sink;
    }
    bool setSinkVolume(const char *name, const pa_cvolume &volume)
    {
        bool ok = false;
        run(pa_context_set_sink_volume_by_name(m_context, name, &volume, &ServerClient::onSuccess, &ok));
        return ok;
    }

    bool hasSample(const char *name)
    {
        bool found = false;
        const auto answered = [](pa_context *, const pa_sample_info *info, int, void *out) {
            if (info)
                *static_cast<bool *>(out) = true;
        };
        run(pa_context_get_sample_info_by_name(m_context, name, answered, &found));
        return found;
    }
    void removeSample(const char *name) { run(pa_context_remove_sample(m_context, name, nullptr, nullptr)); }
    // Puts a sample into the server's cache by way of an upload stream. The chain stops at the
    // first step that fails: the size is announced on connecting, the data may be written only
    // once the stream is ready, and finishing the upload ends the stream. The last wait leaves on
    // any ended state, so the final comparison tells termination, which is success, from failure.
    bool uploadSample(const char *name, const QByteArray &pcm, const pa_sample_spec &format)
    {
        pa_stream *stream = pa_stream_new(m_context, name, &format, nullptr);
        bool ok = stream && pa_stream_connect_upload(stream, size_t(pcm.size())) == 0
            && runUntil([stream] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; })
            && pa_stream_get_state(stream) == PA_STREAM_READY
            && pa_stream_write(stream, pcm.constData(), size_t(pcm.size()), nullptr, 0, PA_SEEK_RELATIVE) == 0
            && pa_stream_finish_upload(stream) == 0
            && runUntil([stream] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); })
            && pa_stream_get_state(stream) == PA_STREAM_TERMINATED;
        if (stream)
            pa_stream_unref(stream);
        return ok;
    }

private:
    // A failed or terminated context is not connecting either, so the constructor's wait ends at
    // once on a refused connection instead of running to its deadline.
    [[nodiscard]] bool isConnecting() const
    {
        const pa_context_state_t state = pa_context_get_state(m_context);
        return PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY;
    }
    static void onSuccess(pa_context *, int success, void *ok) { *static_cast<bool *>(ok) = success; }
    static void onEvent(pa_context *, pa_subscription_event_type_t type, uint32_t, void *self)
    {
        // The event value packs the kind of object and the kind of change into separate bits, so
        // each part is masked out and compared. PA_SUBSCRIPTION_EVENT_NEW is zero, which means a
        // plain bit test could not detect it.
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT
            && (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_NEW)
            ++static_cast<ServerClient *>(self)->m_newSinkInputs;
    }

    pa_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    int m_newSinkInputs = 0;
};

// Sets an environment variable for as long as it lives.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_old(qgetenv(name))
    {
        // qgetenv gives the same empty array for an unset variable and an empty one. This flag
        // keeps them apart, so the destructor removes a variable that did not exist before. It
        // must be read before qputenv makes the variable exist.
        m_wasSet = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char *m_name;
    QByteArray m_old;
    bool m_wasSet = false;
};

// A unix socket that takes connections (the kernel queues them, nobody accepts) and never says
// a word: a server that hangs.
class SilentServer
{
public:
    explicit SilentServer(const QByteArray &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path as long as the array would leave no room for the terminating zero that the
        // cleared address supplies. The object then stays without a socket and isListening() is
        // false.
        if (size_t(path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, 8) == 0;
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;
    [[nodiscard]] bool isListening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
};

// The process behind a unix-socket PULSE_SERVER, from the socket's peer credentials.
pid_t serverProcess()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    if (!server.startsWith("unix:"))
        return -1;
    const QByteArray path = server.mid(5);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok ? credentials.pid : -1;
}

// Stops a process for as long as it lives, so that it is resumed however the test ends.
class Frozen
{
public:
    // SIGSTOP cannot be caught or ignored, so the process stops answering while its sockets stay
    // open: clients see silence, not a lost connection. Copying is disabled because the copy's
    // destructor would resume the process early.
    explicit Frozen(pid_t pid)
        : m_pid(pid)
    {
        ::kill(m_pid, SIGSTOP);
    }
    ~Frozen() { ::kill(m_pid, SIGCONT); }
    Frozen(const Frozen &) = delete;
    Frozen &operator=(const Frozen &) = delete;

private:
    pid_t m_pid;
};

// Context switches of our threads with this name, from /proc.
qint64 contextSwitches(const QByteArray &threadName)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != threadName)
            continue;
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:")) // voluntary and not
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

} // namespace

class PulseAudioTest : public QObject
{
    Q_OBJECT

private slots:
    // Volume arithmetic, without a server.
    void level_data();
    void level();
    void scaled_data();
    void scaled();
    void toneIsShortQuietAndClickFree();

    // Against the test services' PulseAudio.
    void initTestCase();
    void init();
    void cleanup();
    void setVolume_data();
    void setVolume();
    void followsDefaultSink();
    void missingDevice_data();
    void missingDevice();
    void eventSound_data();
    void eventSound();
    void noServer();
    void unresponsiveServer();
    void stalledServer();
    void reconnectsWhenServerReturns();
    void idleConnectionSleeps();

private:
    std::unique_ptr<ServerClient> m_server;
    quint32 m_secondModule = PA_INVALID_INDEX;
};

// The expected reading is the mean of the channels, capped at full: 0.8 and 0.4 give 0.6, while
// 1.5 and 1.2 have a mean of 1.35 and must read 1.0.
void PulseAudioTest::level_data()
{
    QTest::addColumn<QList<double>>("channels");
    QTest::addColumn<double>("expected");
    QTest::newRow("balanced") << QList<double>{0.5, 0.5} << 0.5;
    QTest::newRow("unbalanced reads the average") << QList<double>{0.8, 0.4} << 0.6;
    QTest::newRow("boost reads as full") << QList<double>{1.5, 1.2} << 1.0;
    QTest::newRow("silent") << QList<double>{0.0, 0.0} << 0.0;
    QTest::newRow("mono") << QList<double>{0.3} << 0.3;
}

void PulseAudioTest::level()
{
    QFETCH(QList<double>, channels);
    QFETCH(double, expected);
    // The fetched variable hides the helper function of the same name, hence the leading colons.
    QCOMPARE_LE(std::abs(PulseVolume::level(::channels(channels)) - expected), 0.001);
}

// The expected values come from multiplying each channel by the wanted level over the current
// mean, then capping at 1.0. For 1.0 and 0.5 the mean is 0.75; asking for 0.85 gives a factor of
// 1.133, so the first channel is capped and the second becomes 0.567. Silence has no ratio to
// keep, so both channels take the level itself.
void PulseAudioTest::scaled_data()
{
    QTest::addColumn<QList<double>>("channels");
    QTest::addColumn<float>("level");
    QTest::addColumn<QList<double>>("expected");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("balanced") << QList<double>{0.5, 0.5} << 0.25f << QList<double>{0.25, 0.25};
    QTest::newRow("keeps the balance") << QList<double>{0.8, 0.4} << 0.3f << QList<double>{0.4, 0.2};
    // A step up from the average it reads must raise it, whatever the balance.
    QTest::newRow("step up, unbalanced") << QList<double>{1.0, 0.5} << 0.85f << QList<double>{1.0, 0.567};
    QTest::newRow("no channel boosted") << QList<double>{0.8, 0.4} << 1.0f << QList<double>{1.0, 0.667};
    // The mean here has to be the real 1.2, not the capped reading: 0.9 / 1.2 scales both channels
    // to 0.9, whereas 0.9 / 1.0 would give 1.08 and end at the cap.
    QTest::newRow("boost brought down") << QList<double>{1.2, 1.2} << 0.9f << QList<double>{0.9, 0.9};
    QTest::newRow("above full") << QList<double>{0.5, 0.5} << 1.5f << QList<double>{1.0, 1.0};
    QTest::newRow("below silent") << QList<double>{0.5, 0.5} << -1.0f << QList<double>{0.0, 0.0};
    QTest::newRow("not a number") << QList<double>{0.5, 0.5} << nan << QList<double>{0.0, 0.0};
    QTest::newRow("from silence, centred") << QList<double>{0.0, 0.0} << 0.5f << QList<double>{0.5, 0.5};
    QTest::newRow("mono") << QList<double>{0.2} << 0.7f << QList<double>{0.7};
}

void PulseAudioTest::scaled()
{
    QFETCH(QList<double>, channels);
    QFETCH(float, level);
    QFETCH(QList<double>, expected);
    const QList<double> actual = levels(PulseVolume::scaled(::channels(channels), level));
    QVERIFY2(near(actual, expected, 0.001), describe(actual).constData());
}

void PulseAudioTest::toneIsShortQuietAndClickFree()
{
    const QByteArray pcm = PulseEventSound::tone();
    const pa_sample_spec format = PulseEventSound::toneFormat();
    QVERIFY(pa_sample_spec_valid(&format));
    QCOMPARE(format.format, PA_SAMPLE_S16LE);
    QCOMPARE(pcm.size() % qsizetype(pa_frame_size(&format)), 0);
    const pa_usec_t duration = pa_bytes_to_usec(size_t(pcm.size()), &format);
    // In microseconds, so the tone must last from 5 to 100 ms.
    QVERIFY2(duration >= 5000 && duration <= 100000, QByteArray::number(quint64(duration)).constData());

    // Reads two bytes per sample as signed little-endian, which holds only because the format was
    // compared with PA_SAMPLE_S16LE above; a failed comparison leaves the test before this point.
    const auto sample = [&pcm](qsizetype i) { return qFromLittleEndian<qint16>(pcm.constData() + 2 * i); };
    const qsizetype count = pcm.size() / 2;
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(sample(i))));
    // With integer division the peak must lie above 655 and below 8191 out of 32767.
    QVERIFY2(peak > 32767 / 50 && peak < 32767 / 4, QByteArray::number(peak).constData()); // audible, quiet
    // Starting and ending at silence, with no step on the way in, is what keeps it from clicking.
    QCOMPARE(sample(0), qint16(0));
    QCOMPARE(sample(count - 1), qint16(0));
    QCOMPARE_LT(std::abs(int(sample(1))), peak / 20);
    QCOMPARE_LT(std::abs(int(sample(count - 2))), peak / 20);
}

void PulseAudioTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return; // the server tests skip one by one, the arithmetic above still runs
    m_server = std::make_unique<ServerClient>();
    // A server that was asked for but cannot be reached is a failure, not a reason to skip. Qt
    // Test runs no test functions after initTestCase has failed, so none meets a client that is
    // not ready.
    QVERIFY2(m_server->isReady(), "PULSE_SERVER is set but the server cannot be reached");
}

void PulseAudioTest::init()
{
    if (!m_server)
        return;
    QVERIFY(m_server->setDefaultSink(kTestSink));
    QVERIFY(m_server->setSinkVolume(kTestSink, channels({0.5, 0.5})));
}

// Runs after a failed test as well, so a second sink never leaks into the next one. Tests that
// unload the module themselves reset the member at once, which keeps it from being unloaded twice.
void PulseAudioTest::cleanup()
{
    if (m_server && m_secondModule != PA_INVALID_INDEX)
        m_server->unloadModule(m_secondModule);
    m_secondModule = PA_INVALID_INDEX;
}

// Two results are expected for each row: the single level the backend reads back, and the channels
// the server holds. For 0.8 and 0.4 set to 0.3, these are 0.3 and the pair 0.4, 0.2.
void PulseAudioTest::setVolume_data()
{
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<float>("level");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QList<double>>("after");
    QTest::newRow("quarter") << QList<double>{0.5, 0.5} << 0.25f << 0.25 << QList<double>{0.25, 0.25};
    QTest::newRow("above full") << QList<double>{0.5, 0.5} << 1.5f << 1.0 << QList<double>{1.0, 1.0};
    QTest::newRow("below silent") << QList<double>{0.5, 0.5} << -1.0f << 0.0 << QList<double>{0.0, 0.0};
    QTest::newRow("unbalanced") << QList<double>{0.8, 0.4} << 0.3f << 0.3 << QList<double>{0.4, 0.2};
}

void PulseAudioTest::setVolume()
{
    if (!m_server)
        QSKIP(kNoServer);
    QFETCH(QList<double>, before);
    QFETCH(float, level);
    QFETCH(double, expected);
    QFETCH(QList<double>, after);
    QVERIFY(m_server->setSinkVolume(kTestSink, channels(before)));

    PulseAudio audio;
    Audio::DeviceId device = 0;
    QCOMPARE(audio.defaultOutputDevice(&device), 0);
    // Device ids are the server's sink index plus one. Indexes start at 0, and the shift leaves id
    // 0 free to mean no device.
    QCOMPARE(device, m_server->sink(kTestSink).index + 1);
    QCOMPARE(audio.setVolume(device, level), 0);

    float read = -1;
    QCOMPARE(audio.volume(device, &read), 0);
    QCOMPARE_LE(std::abs(read - expected), 0.01);
    const QList<double> onServer = levels(m_server->sink(kTestSink).volume);
    QVERIFY2(near(onServer, after), describe(onServer).constData());
}

void PulseAudioTest::followsDefaultSink()
{
    if (!m_server)
        QSKIP(kNoServer);
    PulseAudio audio;
    Audio::DeviceId first = 0;
    QCOMPARE(audio.defaultOutputDevice(&first), 0);
    QCOMPARE(first, m_server->sink(kTestSink).index + 1);

    m_secondModule = m_server->loadModule("module-null-sink", QByteArray("sink_name=") + kSecondSink);
    QVERIFY(m_secondModule != PA_INVALID_INDEX);
    QVERIFY(m_server->setDefaultSink(kSecondSink));
    Audio::DeviceId second = 0;
    QCOMPARE(audio.defaultOutputDevice(&second), 0);
    QCOMPARE(second, m_server->sink(kSecondSink).index + 1);

    // The volume goes to the device asked for, and only there.
    QCOMPARE(audio.setVolume(second, 0.3f), 0);
    QVERIFY(near(levels(m_server->sink(kSecondSink).volume), {0.3, 0.3}));
    // Still the 0.5 from init, which shows that the change did not reach the sink that was the
    // default before.
    QVERIFY(near(levels(m_server->sink(kTestSink).volume), {0.5, 0.5}));

    // Removing the default sink makes the server pick another, and the next call sees it.
    QVERIFY(m_server->unloadModule(m_secondModule));
    m_secondModule = PA_INVALID_INDEX;
    Audio::DeviceId after = 0;
    QCOMPARE(audio.defaultOutputDevice(&after), 0);
    QCOMPARE(after, first);
}

void PulseAudioTest::missingDevice_data()
{
    QTest::addColumn<bool>("removed"); // else the device id 0, which means none
    QTest::newRow("none") << false;
    QTest::newRow("removed sink") << true;
}

void PulseAudioTest::missingDevice()
{
    if (!m_server)
        QSKIP(kNoServer);
    QFETCH(bool, removed);
    Audio::DeviceId device = 0;
    if (removed) {
        m_secondModule = m_server->loadModule("module-null-sink", QByteArray("sink_name=") + kSecondSink);
        QVERIFY(m_secondModule != PA_INVALID_INDEX);
        // The id has to be taken while the sink exists, as the server cannot be asked for it after
        // the unload.
        device = m_server->sink(kSecondSink).index + 1;
        QVERIFY(m_server->unloadModule(m_secondModule));
        m_secondModule = PA_INVALID_INDEX;
    }

    PulseAudio audio;
    float volume = -1;
    QCOMPARE(audio.volume(device, &volume), PA_ERR_NOENTITY);
    QCOMPARE(audio.setVolume(device, 0.7f), PA_ERR_NOENTITY);
    // The refused call must not have fallen back to the default sink, so that one still has its
    // starting volume.
    QVERIFY(near(levels(m_server->sink(kTestSink).volume), {0.5, 0.5}));
}

void PulseAudioTest::eventSound_data()
{
    QTest::addColumn<int>("soundId");
    QTest::addColumn<bool>("themeCached");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<bool>("ownUploaded");
    QTest::newRow("theme sound cached") << Audio::kVolumeChangeSound << true << true << false;
    QTest::newRow("theme sound missing") << Audio::kVolumeChangeSound << false << true << true;
    QTest::newRow("unknown sound") << 42 << false << false << false;
}

void PulseAudioTest::eventSound()
{
    if (!m_server)
        QSKIP(kNoServer);
    QFETCH(int, soundId);
    QFETCH(bool, themeCached);
    QFETCH(bool, plays);
    QFETCH(bool, ownUploaded);
    // Cached samples belong to the server and outlive the connection that uploaded them, so those
    // of an earlier row are removed first. The result is ignored, since there may be nothing to
    // remove.
    m_server->removeSample(PulseEventSound::kThemeSample);
    m_server->removeSample(PulseEventSound::kOwnSample);
    if (themeCached)
        QVERIFY(m_server->uploadSample(
            PulseEventSound::kThemeSample, PulseEventSound::tone(), PulseEventSound::toneFormat()));

    PulseAudio audio;
    Audio::DeviceId device = 0;
    QCOMPARE(audio.defaultOutputDevice(&device), 0); // connected, as after a volume change
    // Taken before the call, because the sound is recognised by the new sink input it causes and
    // the counter runs on across rows.
    const int before = m_server->newSinkInputs();
    QElapsedTimer clock;
    clock.start();
    audio.playSystemSound(soundId);
    QCOMPARE_LT(clock.elapsed(), kPromptMs);

    const auto played = [&] { return m_server->newSinkInputs() > before; };
    // A row that plays stops waiting at the first new sink input. A silent row has to sit out the
    // whole 300 ms, and running out of time is its expected result.
    QCOMPARE(m_server->runUntil(played, plays ? 3000 : 300), plays);
    QCOMPARE(m_server->newSinkInputs(), before + (plays ? 1 : 0));
    QCOMPARE(m_server->hasSample(PulseEventSound::kOwnSample), ownUploaded);
}

void PulseAudioTest::noServer()
{
    // Through the environment, as the application finds its server.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral("missing")));
    // Has to be in place before the PulseAudio object is made. The shared client is not disturbed,
    // as it is already connected.
    const EnvironmentVariable server("PULSE_SERVER", "unix:" + missing);
    QElapsedTimer clock;
    clock.start();
    {
        // The inner block puts the destructor under the clock too: closing down without a server
        // must be as quick as the failed calls.
        PulseAudio audio;
        for (int round = 0; round < 2; ++round) { // each call tries to connect again
            // Any value other than 0, to show that a failed call resets the device instead of
            // leaving it untouched.
            Audio::DeviceId device = 7;
            QCOMPARE_NE(audio.defaultOutputDevice(&device), 0);
            QCOMPARE(device, 0u);
            float volume = -1;
            QCOMPARE_NE(audio.volume(1, &volume), 0);
            QCOMPARE_NE(audio.setVolume(1, 0.5f), 0);
            audio.playSystemSound(Audio::kVolumeChangeSound);
        }
    }
    QCOMPARE_LT(clock.elapsed(), kPromptMs);
}

void PulseAudioTest::unresponsiveServer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("silent")));
    const SilentServer silent(path);
    QVERIFY(silent.isListening());

    QElapsedTimer clock;
    clock.start();
    // The kernel completes the connection from the listen queue, so connecting succeeds and only
    // the protocol's greeting stays unanswered. The constructor must not wait for it; the first
    // call that needs an answer does.
    auto audio = std::make_unique<PulseAudio>("unix:" + path);
    QCOMPARE_LT(clock.elapsed(), kPromptMs);

    clock.restart();
    Audio::DeviceId device = 7;
    QCOMPARE(audio->defaultOutputDevice(&device), PA_ERR_TIMEOUT);
    QCOMPARE(device, 0u);
    // The lower bound shows that the call really waited, with 50 ms of slack for timer precision;
    // the upper one leaves room for a busy machine.
    QCOMPARE_GE(clock.elapsed(), kTimeoutMs - 50);
    QCOMPARE_LT(clock.elapsed(), kTimeoutMs * 3);

    // Once it has not answered, the next calls do not each wait again.
    clock.restart();
    float volume = -1;
    QCOMPARE(audio->volume(1, &volume), PA_ERR_TIMEOUT);
    QCOMPARE(audio->setVolume(1, 0.5f), PA_ERR_TIMEOUT);
    audio->playSystemSound(Audio::kVolumeChangeSound);
    // Destroyed by hand so that the check below covers this as well: tearing down a connection
    // that never answered must not wait either.
    audio.reset();
    QCOMPARE_LT(clock.elapsed(), kPromptMs);
}

void PulseAudioTest::stalledServer()
{
    if (!m_server)
        QSKIP(kNoServer);
    const pid_t server = serverProcess();
    // A valid pid matters beyond this test: kill() with -1 signals every process the user may
    // signal, and with 0 the whole process group, so Frozen must not be built from a failed
    // lookup.
    QVERIFY2(server > 0, "cannot tell which process serves PULSE_SERVER");
    PulseAudio audio;
    Audio::DeviceId device = 0;
    // Connects while the server still runs, so what is tested is a request that stalls on a
    // working connection, not a connection attempt.
    QCOMPARE(audio.defaultOutputDevice(&device), 0);
    {
        // The shared client talks to the same process, so it must not be used in this block; its
        // requests would run into their own deadline.
        const Frozen frozen(server);
        QElapsedTimer clock;
        clock.start();
        float volume = -1;
        QCOMPARE(audio.volume(device, &volume), PA_ERR_TIMEOUT);
        QCOMPARE_LT(clock.elapsed(), kTimeoutMs * 3);

        clock.restart();
        QCOMPARE(audio.setVolume(device, 0.2f), PA_ERR_TIMEOUT);
        Audio::DeviceId again = 7;
        QCOMPARE(audio.defaultOutputDevice(&again), PA_ERR_TIMEOUT);
        audio.playSystemSound(Audio::kVolumeChangeSound);
        QCOMPARE_LT(clock.elapsed(), kPromptMs);
    }
    // Answering again, the server is used again on the same connection.
    QTRY_COMPARE_WITH_TIMEOUT(audio.defaultOutputDevice(&device), 0, 3000);
    QCOMPARE(device, m_server->sink(kTestSink).index + 1);
    // A level other than the 0.2 tried during the freeze, so the check below can only pass through
    // this call.
    QCOMPARE(audio.setVolume(device, 0.4f), 0);
    QVERIFY(near(levels(m_server->sink(kTestSink).volume), {0.4, 0.4}));
}

void PulseAudioTest::reconnectsWhenServerReturns()
{
    if (!m_server)
        QSKIP(kNoServer);
    // A second listening socket on the same server, which the test can take away and bring back.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray socket = QFile::encodeName(dir.filePath(QStringLiteral("native")));
    // Anonymous access lets the backend in through the extra socket without an authentication
    // cookie.
    const QByteArray arguments = "socket=" + socket + " auth-anonymous=1";
    quint32 module = m_server->loadModule("module-native-protocol-unix", arguments);
    QVERIFY(module != PA_INVALID_INDEX);

    PulseAudio audio("unix:" + socket);
    Audio::DeviceId device = 0;
    QCOMPARE(audio.defaultOutputDevice(&device), 0);

    // The shared client came in through another socket and stays connected, so it can load the
    // module again further down.
    QVERIFY(m_server->unloadModule(module)); // drops the connections made through it
    QCOMPARE_NE(audio.defaultOutputDevice(&device), 0);
    float volume = -1;
    QCOMPARE_NE(audio.volume(device, &volume), 0);

    module = m_server->loadModule("module-native-protocol-unix", arguments);
    QVERIFY(module != PA_INVALID_INDEX);
    // The same object must recover by itself on its first call after the socket is back; there is
    // no retry here to hide a slower recovery.
    QCOMPARE(audio.defaultOutputDevice(&device), 0);
    QCOMPARE(device, m_server->sink(kTestSink).index + 1);
    QCOMPARE(audio.volume(device, &volume), 0);
    QCOMPARE_LE(std::abs(volume - 0.5f), 0.01);
    QVERIFY(m_server->unloadModule(module));
}

void PulseAudioTest::idleConnectionSleeps()
{
    if (!m_server)
        QSKIP(kNoServer);
    PulseAudio audio;
    Audio::DeviceId device = 0;
    QCOMPARE(audio.defaultOutputDevice(&device), 0);
    // Lets the traffic of connecting die down, so that its switches are not counted as idle ones.
    QTest::qWait(100);
    const qint64 before = contextSwitches("tarnello-pulse");
    // Without this check a wrong thread name would pass the test, since it would count 0 both
    // times.
    QVERIFY2(before > 0, "the connection's thread is not to be found");
    QTest::qWait(1500);
    // A thread that wakes on a timer would switch many times in that while.
    QCOMPARE_LE(contextSwitches("tarnello-pulse") - before, 2);
}

QTEST_GUILESS_MAIN(PulseAudioTest)
#include "pulseaudiotest.moc"
