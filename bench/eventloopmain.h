#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main() of a benchmark program whose work reaches the main thread's event loop (socket
// notifiers, events handed over from another thread): Google Benchmark's own, with a
// QCoreApplication made after it has taken its options.
inline int runBenchmarksWithEventLoop(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
