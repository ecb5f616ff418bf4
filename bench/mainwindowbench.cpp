// The program's window as a user starts it, past the first launch, next to a bare Qt Quick
// Controls window with one label, both on the same X server:
//  - from process start to the main view's first frame: with 100 stored shortcuts against the
//    bare window, and with 1,000 against 10;
//  - with the main view shown and at rest: resident memory, and the CPU time of an idle minute
//    against the bare window setting its label to the time each second. Both run at once.

#include "programhome.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace ProgramHome;

// Starts `program` with `env` and waits for its "first frame" line: the milliseconds from the
// start to the line, or -1 when it did not come within 20 s.
double startToFirstFrame(QProcess &process, const QString &program, QProcessEnvironment env)
{
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TARNELLO_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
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

void BM_ProgramFirstFrame(benchmark::State &state)
{
    Home home;
    home.shortcutCount = int(state.range(0));
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    for (auto _ : state) {
        QProcess program;
        const double ms = startToFirstFrame(program, QStringLiteral(TARNELLO_BINARY), home.env);
        stop(program);
        if (ms < 0) {
            state.SkipWithError("the program drew no first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ProgramFirstFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareWindowFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess bare;
        const double ms = startToFirstFrame(
            bare, QStringLiteral(BARE_QUICK_WINDOW), QProcessEnvironment::systemEnvironment());
        stop(bare);
        if (ms < 0) {
            state.SkipWithError("the bare window drew no first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainViewAtRest(benchmark::State &state)
{
    Home home;
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    for (auto _ : state) {
        QProcess program;
        QProcess bare;
        if (startToFirstFrame(program, QStringLiteral(TARNELLO_BINARY), home.env) < 0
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
BENCHMARK(BM_MainViewAtRest)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
