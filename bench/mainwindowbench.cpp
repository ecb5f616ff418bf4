// The program's window as a user starts it, past the first launch, next to a bare Qt Quick
// Controls window with one label, both on the same X server:
//  - from process start to the main view's first frame: with 100 stored shortcuts against the
//    bare window, and with 1,000 against 10, the two started in turn (medians);
//  - with the main view shown and at rest: resident memory, and the CPU time of an idle minute
//    against the bare window setting its label to the time each second. Both run at once. The
//    same with no shortcut stored, the empty state shown, and on a first start, the language
//    picker shown.
// Both draw with the renderer the program takes on this machine.

#include "benchrenderer.h"
#include "programhome.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace ProgramHome;

// Starts `program` with `env` and waits for its "first frame" line: the milliseconds from the
// start to the line, or -1 when it did not come within 20 s.
double startToFirstFrame(QProcess &process, const QString &program, QProcessEnvironment env)
{
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TARNELLO_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    // TARNELLO_BENCH_STDERR names a file for the started process's error output, to look into
    // what it does (Qt's logging rules pass through the environment).
    process.setStandardErrorFile(
        qEnvironmentVariable("TARNELLO_BENCH_STDERR", QProcess::nullDevice()), QIODevice::Append);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, {});
    if (!process.waitForStarted())
        return -1;
    QByteArray output;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        if (output.contains("first frame\n"))
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    return -1;
}

// Keeps reading what a process writes, so that a full pipe never stalls it.
void drain(QProcess &process) { process.readAllStandardOutput(); }

// One start of `program` to its first frame, in milliseconds; -1 when it drew none.
double firstFrameOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    const double ms = startToFirstFrame(process, program, env);
    stop(process);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Reports the median of each series and the ratio of the first median to the second.
void reportMedians(benchmark::State &state, const std::vector<double> &a, const char *aName,
    const std::vector<double> &b, const char *bName, const char *ratioName)
{
    state.counters[aName] = median(a);
    state.counters[bName] = median(b);
    state.counters[ratioName] = median(a) / median(b);
}

// Starts two programs in turn, `rounds` times each, so that both meet the same load of a shared
// machine; reports the median of each and their ratio.
void sideBySide(benchmark::State &state, const QString &program, const QProcessEnvironment &env,
    const QString &baseline, const QProcessEnvironment &baselineEnv, const char *ratioName)
{
    constexpr int rounds = 25;
    for (auto _ : state) {
        std::vector<double> first;
        std::vector<double> second;
        for (int round = 0; round < rounds; ++round) {
            const double a = firstFrameOnce(program, env);
            const double b = firstFrameOnce(baseline, baselineEnv);
            if (a < 0 || b < 0) {
                state.SkipWithError("a window drew no first frame");
                return;
            }
            first.push_back(a);
            second.push_back(b);
        }
        reportMedians(state, first, "first_frame_ms", second, "baseline_first_frame_ms", ratioName);
    }
}

// The main view with 100 shortcuts against the bare window.
void BM_FirstFrameVsBareWindow(benchmark::State &state)
{
    Home home;
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    sideBySide(state, QStringLiteral(TARNELLO_BINARY), home.env, QStringLiteral(BARE_QUICK_WINDOW),
        QProcessEnvironment::systemEnvironment(), "first_frame_ratio");
}
BENCHMARK(BM_FirstFrameVsBareWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The main view with 1,000 shortcuts against the same with 10.
void BM_FirstFrame1000Vs10Shortcuts(benchmark::State &state)
{
    Home many;
    many.shortcutCount = 1000;
    Home few;
    few.shortcutCount = 10;
    if (!many.make() || !few.make()) {
        state.SkipWithError("could not lay out the fixture homes");
        return;
    }
    sideBySide(state, QStringLiteral(TARNELLO_BINARY), many.env, QStringLiteral(TARNELLO_BINARY), few.env,
        "first_frame_ratio");
}
BENCHMARK(BM_FirstFrame1000Vs10Shortcuts)->Iterations(1)->Unit(benchmark::kSecond);

// A second start while the program runs, from exec to its exit (it asks the running one to
// come forward and leaves), against the first start's time to its first frame; the two
// measured in turn, each round with a program of its own.
void BM_SecondStartVsFirstStart(benchmark::State &state)
{
    constexpr int rounds = 15;
    for (auto _ : state) {
        std::vector<double> firsts;
        std::vector<double> seconds;
        for (int round = 0; round < rounds; ++round) {
            Home home;
            if (!home.make()) {
                state.SkipWithError("could not lay out the fixture home");
                return;
            }
            QProcess first;
            const double firstMs = startToFirstFrame(first, QStringLiteral(TARNELLO_BINARY), home.env);
            if (firstMs < 0) {
                stop(first);
                state.SkipWithError("the first start drew no first frame");
                return;
            }
            QProcess second;
            second.setProcessEnvironment(home.env);
            const auto start = std::chrono::steady_clock::now();
            second.start(QStringLiteral(TARNELLO_BINARY), {});
            const bool ended = second.waitForFinished(20000);
            const double secondMs
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            drain(first);
            stop(first);
            if (!ended) {
                stop(second);
                state.SkipWithError("the second start did not end");
                return;
            }
            firsts.push_back(firstMs);
            seconds.push_back(secondMs);
        }
        reportMedians(
            state, seconds, "second_start_ms", firsts, "first_start_first_frame_ms", "second_start_ratio");
    }
}
BENCHMARK(BM_SecondStartVsFirstStart)->Iterations(1)->Unit(benchmark::kSecond);

// The program with `home` shown and at rest next to the bare window, both running at once.
void atRest(benchmark::State &state, Home &home)
{
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    for (auto _ : state) {
        QProcess program;
        QProcess bare;
        // TARNELLO_BENCH_PROGRAM names another build of the program to measure at rest, to
        // compare two builds in one run.
        const QString binary
            = qEnvironmentVariable("TARNELLO_BENCH_PROGRAM", QStringLiteral(TARNELLO_BINARY));
        if (startToFirstFrame(program, binary, home.env) < 0
            || startToFirstFrame(
                   bare, QStringLiteral(BARE_QUICK_WINDOW), QProcessEnvironment::systemEnvironment())
                < 0) {
            stop(program);
            stop(bare);
            state.SkipWithError("a window drew no first frame");
            return;
        }
        // Start-up work done, steady state.
        QThread::sleep(3);
        drain(program);
        const qint64 programCpu = cpuMilliseconds(program.processId());
        const qint64 bareCpu = cpuMilliseconds(bare.processId());
        for (int second = 0; second < 60; ++second) {
            QThread::sleep(1);
            drain(program);
            drain(bare);
        }
        const qint64 programIdle = cpuMilliseconds(program.processId()) - programCpu;
        const qint64 bareIdle = cpuMilliseconds(bare.processId()) - bareCpu;
        const qint64 programRss = residentKilobytes(program.processId());
        const qint64 bareRss = residentKilobytes(bare.processId());
        stop(program);
        stop(bare);
        state.counters["rss_kb"] = double(programRss);
        state.counters["bare_window_rss_kb"] = double(bareRss);
        state.counters["rss_ratio"] = bareRss > 0 ? double(programRss) / double(bareRss) : 0;
        state.counters["idle_minute_cpu_ms"] = double(programIdle);
        state.counters["bare_window_idle_minute_cpu_ms"] = double(bareIdle);
        // A clock tick costs the bare window a little every second; at least 1 ms keeps the
        // ratio finite.
        state.counters["idle_cpu_ratio"] = double(programIdle) / double(std::max<qint64>(1, bareIdle));
    }
}
void BM_MainViewAtRest(benchmark::State &state)
{
    Home home;
    atRest(state, home);
}
BENCHMARK(BM_MainViewAtRest)->Iterations(1)->Unit(benchmark::kSecond);

// The same on a first run's main view: no shortcut stored, the empty state and its endless
// motion shown.
void BM_EmptyStateAtRest(benchmark::State &state)
{
    Home home;
    home.shortcutCount = 0;
    atRest(state, home);
}
BENCHMARK(BM_EmptyStateAtRest)->Iterations(1)->Unit(benchmark::kSecond);

// The same on a first start: no language chosen yet, the language picker and its drifting glow
// shown.
void BM_LanguagePickerAtRest(benchmark::State &state)
{
    Home home;
    home.languageChosen = false;
    atRest(state, home);
}
BENCHMARK(BM_LanguagePickerAtRest)->Iterations(1)->Unit(benchmark::kSecond);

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
