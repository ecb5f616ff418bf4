// The program at rest, started as a user would on the Linux platform with 100 stored shortcuts
// and one keyboard (a pipe standing in for its event node):
//  - wakeups: context switches of all its threads with no input and no pending work. The device
//    state refreshes the keyboard list every 5 s by design; every other wakeup is one too many
//    (goal: none). The two are told apart by time. At rest the program writes console lines
//    only when that timer ticks (its refresh says so), so its stdout, a FIFO read here, gives
//    the time of each tick without touching the program. The switches of a short span around
//    each tick are the timer's own, reported on their own; those of the spans between ticks,
//    together longer than 10 s, are the others. A tick that comes while the span before it is
//    still being counted fails the run rather than being counted as another wakeup;
//  - resident memory next to an empty Qt GUI application started in the same run.

#include "devices/keyboardviewmodel.h"
#include "engine/shortcutjson.h"
#include "platform/console.h"
#include "platform/linux/plistuserdefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <optional>

namespace {

class QuietConsole : public Console
{
public:
    QuietConsole()
        : Console(false)
    { }
    void putLine(const QString &) override { }
};

const char kKeyboard[] = "I: Bus=0005 Vendor=05ac Product=0256 Version=0001\n"
                         "N: Name=\"Bench Bluetooth Keyboard\"\n"
                         "P: Phys=\n"
                         "S: Sysfs=/devices/virtual/misc/uhid/0005:05AC:0256.0001/input/input9\n"
                         "U: Uniq=aa:bb:cc:dd:ee:ff\n"
                         "H: Handlers=sysrq kbd leds event0\n"
                         "B: PROP=0\n"
                         "B: EV=120013\n"
                         "B: KEY=1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n"
                         "B: MSC=10\n\n";

// Sum of the context switches of every thread of a process.
qint64 contextSwitches(qint64 pid)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qint64 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// The read end of the FIFO the program's stdout goes to.
class ConsoleWatch
{
public:
    explicit ConsoleWatch(int fd)
        : m_fd(fd)
    { }

    // Reads whatever the program writes until `deadline`; true when it wrote anything.
    bool drainUntil(qint64 deadline)
    {
        bool wrote = false;
        while (waitForOutput(deadline))
            wrote = true;
        return wrote;
    }
    // Waits for output until `deadline` and reads what there is: the time it came, or none.
    std::optional<qint64> waitForOutput(qint64 deadline)
    {
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            const int ready = poll(&p, 1, int(std::max<qint64>(0, deadline - monotonicMs())));
            if (ready <= 0 || !(p.revents & POLLIN))
                return std::nullopt; // deadline, or the program closed its stdout
            const qint64 at = monotonicMs();
            char buffer[4096];
            if (read(m_fd, buffer, sizeof buffer) > 0)
                return at;
        }
    }
    [[nodiscard]] bool hasOutput() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    }

private:
    int m_fd;
};

struct Wakeups
{
    qint64 others = 0;
    qint64 quietMs = 0;
    qint64 timer = 0;
    int ticks = 0;
    QString error;
};

// Counts over `ticks` periods of the refresh timer, starting at the first tick after now.
Wakeups countWakeups(qint64 pid, ConsoleWatch &console, int ticks)
{
    const qint64 period = qint64(KeyboardViewModel::kRefreshTimerInterval * 1000);
    // Long enough for the work a tick starts (a device scan on the worker and its result).
    constexpr qint64 kAfterTick = 500;
    // Before a tick: the timer is precise to the millisecond; this is for our own scheduling.
    constexpr qint64 kBeforeTick = 200;
    Wakeups w;
    std::optional<qint64> tick = console.waitForOutput(monotonicMs() + period + 1000);
    if (!tick) {
        w.error = QStringLiteral("no refresh tick seen");
        return w;
    }
    console.drainUntil(*tick + kAfterTick);
    qint64 spanStart = monotonicMs();
    qint64 afterTick = contextSwitches(pid);
    for (int i = 0; i < ticks; ++i) {
        const qint64 spanEnd = *tick + period - kBeforeTick;
        // Output between ticks is no tick: what it costs counts among the others.
        console.drainUntil(spanEnd);
        const qint64 beforeTick = contextSwitches(pid);
        if (console.hasOutput()) {
            w.error
                = QStringLiteral("a tick came before the span ahead of it was counted (machine too busy?)");
            return w;
        }
        w.others += beforeTick - afterTick;
        w.quietMs += monotonicMs() - spanStart;
        tick = console.waitForOutput(*tick + period + kAfterTick);
        if (!tick) {
            w.error = QStringLiteral("the refresh timer missed a tick");
            return w;
        }
        console.drainUntil(*tick + kAfterTick);
        spanStart = monotonicMs();
        afterTick = contextSwitches(pid);
        w.timer += afterTick - beforeTick;
        ++w.ticks;
    }
    return w;
}

struct Home
{
    QTemporaryDir dir;
    int keyboard = -1;
    int console = -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    bool make()
    {
        const QDir d(dir.path());
        if (!d.mkpath(QStringLiteral("config/tarnello")) || !d.mkpath(QStringLiteral("input"))
            || !d.mkpath(QStringLiteral("runtime")))
            return false;
        QFile::setPermissions(
            d.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QuietConsole console;
            PlistUserDefaults store(d.filePath(QStringLiteral("config/tarnello/defaults.plist")), console);
            QList<Shortcut> list;
            for (int i = 0; i < 100; ++i) {
                Shortcut s;
                s.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                s.keys = {QStringLiteral("Command"), QStringLiteral("Option"), QString::number(i % 10),
                    QString(QChar(u'A' + i / 10))};
                s.action = ShortcutAction::openWebsite(
                    QStringLiteral("https://example.org/") + QString::number(i));
                list.append(s);
            }
            store.setData(QStringLiteral("Shortcuts"), ShortcutJson::encode(list));
            store.flush();
        }
        QFile devices(d.filePath(QStringLiteral("devices")));
        if (!devices.open(QIODevice::WriteOnly) || devices.write(kKeyboard) < 0)
            return false;
        devices.close();
        const QByteArray node = d.filePath(QStringLiteral("input/event0")).toUtf8();
        if (mkfifo(node.constData(), 0600) != 0)
            return false;
        keyboard = open(node.constData(), O_RDWR | O_CLOEXEC);
        // Opened for reading first, so that the program's open for writing does not wait.
        if (mkfifo(consolePath().toUtf8().constData(), 0600) != 0)
            return false;
        console = open(consolePath().toUtf8().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QFile uinput(d.filePath(QStringLiteral("uinput")));
        if (!uinput.open(QIODevice::WriteOnly))
            return false;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TARNELLO_INPUT_DEVICES"), d.filePath(QStringLiteral("devices")));
        env.insert(QStringLiteral("TARNELLO_INPUT_DIR"), d.filePath(QStringLiteral("input")));
        env.insert(QStringLiteral("TARNELLO_UINPUT"), d.filePath(QStringLiteral("uinput")));
        env.remove(QStringLiteral("TARNELLO_LOG_KEYS"));
        return keyboard >= 0 && console >= 0;
    }
    [[nodiscard]] QString consolePath() const { return QDir(dir.path()).filePath(QStringLiteral("console")); }
    ~Home()
    {
        if (keyboard >= 0)
            close(keyboard);
        if (console >= 0)
            close(console);
    }
};

bool start(QProcess &process, const QString &program, const QProcessEnvironment &env, const QString &output)
{
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {});
    return process.waitForStarted();
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

void BM_IdleProgram(benchmark::State &state)
{
    Home home;
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    for (auto _ : state) {
        QProcess program;
        if (!start(program, QStringLiteral(TARNELLO_BINARY), home.env, home.consolePath())) {
            state.SkipWithError("the program did not start");
            return;
        }
        ConsoleWatch console(home.console);
        console.drainUntil(monotonicMs() + 3000); // start-up work done, steady state
        const qint64 pid = program.processId();
        // Three periods give more than 10 s between ticks.
        const Wakeups wakeups = countWakeups(pid, console, 3);
        const qint64 rss = residentKilobytes(pid);
        stop(program);
        if (!wakeups.error.isEmpty()) {
            state.SkipWithError(qPrintable(wakeups.error));
            return;
        }

        QProcess empty;
        if (!start(empty, QStringLiteral(EMPTY_QT_APP), home.env, QProcess::nullDevice())) {
            state.SkipWithError("the empty Qt application did not start");
            return;
        }
        QThread::sleep(3);
        const qint64 emptyRss = residentKilobytes(empty.processId());
        stop(empty);

        state.counters["other_wakeups"] = double(wakeups.others);
        state.counters["other_wakeups_span_s"] = double(wakeups.quietMs) / 1000.0;
        state.counters["refresh_ticks"] = wakeups.ticks;
        state.counters["refresh_timer_wakeups"] = double(wakeups.timer);
        state.counters["rss_kb"] = double(rss);
        state.counters["empty_qt_rss_kb"] = double(emptyRss);
        state.counters["rss_ratio"] = emptyRss > 0 ? double(rss) / double(emptyRss) : 0;
    }
}
BENCHMARK(BM_IdleProgram)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
