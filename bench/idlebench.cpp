// The program at rest, started as a user would on the Linux platform with 100 stored shortcuts
// and one keyboard (a pipe standing in for its event node), its main view shown on the X server
// (offscreen when there is none):
//  - wakeups: context switches of all its threads with no input and no pending work. The device
//    state refreshes the keyboard list every 5 s by design; the others are told apart from its
//    by time. Of the others, the main view's dashboard ticks every second and draws what the tick
//    changed; any more is one too many (goal: two a second at most). At rest the program writes
//    console lines only when the refresh timer ticks (its refresh says so), so its stdout, a FIFO read here,
//    gives the time of each tick without touching the program. The switches of a short span around each tick
//    are the timer's own, reported on their own; those of the spans between ticks, together longer than 10 s,
//    are the others. A tick that comes while the span before it is still being counted fails the run rather
//    than being counted as another wakeup. The others are also given by thread, so a store
//    writer or a thread pool waking shows by name;
//  - its resident memory (set against a bare window's by the main window's benchmark).

#include "benchrenderer.h"
#include "programhome.h"

#include "devices/keyboardviewmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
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

#include <algorithm>
#include <optional>

namespace {

using namespace ProgramHome;

// Context switches of each thread of a process, by the thread's name; the main thread is
// "main", and threads of one name are told apart by a number in the order of their ids (a
// std::thread keeps the program's name: the store's writer is one of those).
using Switches = QMap<QString, qint64>;

Switches contextSwitches(qint64 pid)
{
    Switches byThread;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    QStringList tids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(tids.begin(), tids.end(),
        [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
    QMap<QString, int> seen;
    for (const QString &tid : tids) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        QString name
            = tid.toLongLong() == pid ? QStringLiteral("main") : QString::fromUtf8(comm.readAll().trimmed());
        const int n = seen[name]++;
        if (n > 0)
            name += QStringLiteral(" #") + QString::number(n + 1);
        qint64 total = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        byThread.insert(name, total);
    }
    return byThread;
}

// What each thread switched between `before` and `after`, added to `into`; a thread that came
// in between counts from zero.
void addSwitches(Switches &into, const Switches &before, const Switches &after)
{
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        into[it.key()] += it.value() - before.value(it.key());
}

qint64 total(const Switches &switches)
{
    qint64 sum = 0;
    for (const qint64 n : switches)
        sum += n;
    return sum;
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
    Switches othersByThread;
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
    Switches afterTick = contextSwitches(pid);
    for (int i = 0; i < ticks; ++i) {
        const qint64 spanEnd = *tick + period - kBeforeTick;
        // Output between ticks is no tick: what it costs counts among the others.
        console.drainUntil(spanEnd);
        const Switches beforeTick = contextSwitches(pid);
        if (console.hasOutput()) {
            w.error
                = QStringLiteral("a tick came before the span ahead of it was counted (machine too busy?)");
            return w;
        }
        addSwitches(w.othersByThread, afterTick, beforeTick);
        w.quietMs += monotonicMs() - spanStart;
        tick = console.waitForOutput(*tick + period + kAfterTick);
        if (!tick) {
            w.error = QStringLiteral("the refresh timer missed a tick");
            return w;
        }
        console.drainUntil(*tick + kAfterTick);
        spanStart = monotonicMs();
        afterTick = contextSwitches(pid);
        w.timer += total(afterTick) - total(beforeTick);
        ++w.ticks;
    }
    w.others = total(w.othersByThread);
    return w;
}

void BM_IdleProgram(benchmark::State &state)
{
    Home home;
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    // On the X server when there is one, so that the frames' round trips to it count too.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        home.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    state.SetLabel(home.env.value(QStringLiteral("QT_QPA_PLATFORM")).toStdString());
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

        state.counters["other_wakeups"] = double(wakeups.others);
        state.counters["other_wakeups_span_s"] = double(wakeups.quietMs) / 1000.0;
        state.counters["other_wakeups_per_second"]
            = wakeups.quietMs > 0 ? double(wakeups.others) * 1000.0 / double(wakeups.quietMs) : 0;
        state.counters["refresh_ticks"] = wakeups.ticks;
        state.counters["refresh_timer_wakeups"] = double(wakeups.timer);
        state.counters["rss_kb"] = double(rss);
        for (auto it = wakeups.othersByThread.cbegin(); it != wakeups.othersByThread.cend(); ++it) {
            if (it.value() > 0)
                state.counters["other_wakeups_per_second[" + it.key().toStdString() + "]"]
                    = double(it.value()) * 1000.0 / double(wakeups.quietMs);
        }
    }
}
BENCHMARK(BM_IdleProgram)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("renderer", BenchRenderer::name());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
