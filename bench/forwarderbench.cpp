// The remapping forwarder against a bare pass-through, side by side in one run: the same stream
// of key frames (a key event and its report, 32 frames per batch) goes from one pipe to another
// through a thread that reads and writes each frame with one write(); the forwarder does the
// same with its table applied and the events handed to the main thread afterwards.
//  - BM_Forwarder vs BM_BarePassThrough: the goal is at most 1.2 times;
//  - writes_per_frame of BM_Forwarder: the goal is exactly one.

#include "platform/linux/forwarder.h"
#include "platform/linux/tapchaincodec.h"

#include <QCoreApplication>

#include "eventloopmain.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 32;
constexpr std::size_t kFrameBytes = 2 * InputEventCodec::kEventSize;

QByteArray stream()
{
    std::vector<input_event> events;
    for (int i = 0; i < kFrames; ++i) {
        events.push_back(InputEventCodec::key(i % 4 < 2 ? KEY_A : KEY_C, i % 2 ? 0 : 1));
        events.push_back(InputEventCodec::report());
    }
    return InputEventCodec::encode(events);
}

struct Pipes
{
    Pipes() { ok = pipe2(in, O_NONBLOCK | O_CLOEXEC) == 0 && pipe2(out, O_NONBLOCK | O_CLOEXEC) == 0; }
    ~Pipes()
    {
        for (int fd : {in[1], out[0], out[1]})
            ::close(fd);
    }
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    bool ok = false;
};

// Writes one batch and waits until all of it came out the other end.
bool roundTrip(const Pipes &pipes, const QByteArray &bytes, bool drainMainQueue)
{
    if (::write(pipes.in[1], bytes.constData(), std::size_t(bytes.size())) != ssize_t(bytes.size()))
        return false;
    char buffer[8192];
    qsizetype received = 0;
    while (received < bytes.size()) {
        pollfd fd{pipes.out[0], POLLIN, 0};
        ::poll(&fd, 1, 1000);
        const ssize_t n = ::read(pipes.out[0], buffer, sizeof buffer);
        if (n > 0)
            received += n;
    }
    if (drainMainQueue)
        QCoreApplication::processEvents();
    return true;
}

void BM_BarePassThrough(benchmark::State &state)
{
    Pipes pipes;
    if (!pipes.ok) {
        state.SkipWithError("pipe failed");
        return;
    }
    std::atomic<bool> stop = false;
    std::thread thread([&] {
        alignas(input_event) char buffer[64 * InputEventCodec::kEventSize];
        while (!stop) {
            pollfd fd{pipes.in[0], POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(pipes.in[0], buffer, sizeof buffer);
            for (ssize_t at = 0; at + ssize_t(kFrameBytes) <= n; at += ssize_t(kFrameBytes))
                [[maybe_unused]] const ssize_t w = ::write(pipes.out[1], buffer + at, kFrameBytes);
        }
    });
    const QByteArray bytes = stream();
    for (auto _ : state) {
        if (!roundTrip(pipes, bytes, false)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    stop = true;
    thread.join();
    ::close(pipes.in[0]);
}
BENCHMARK(BM_BarePassThrough)->UseRealTime();

void BM_Forwarder(benchmark::State &state)
{
    Pipes pipes;
    if (!pipes.ok) {
        state.SkipWithError("pipe failed");
        return;
    }
    qint64 delivered = 0;
    ForwarderTable table{};
    table[KEY_A] = KEY_B;
    quint64 writes = 0;
    qint64 frames = 0;
    {
        Forwarder forwarder(
            [&](int, const Forwarder::Events &events) { delivered += qint64(events.size()); }, {});
        forwarder.setTable(table);
        // The forwarder closes the node it was given.
        forwarder.addNode(3, pipes.in[0], std::make_unique<FdForwarderOutput>(pipes.out[1]), {}, 0);
        const QByteArray bytes = stream();
        for (auto _ : state) {
            if (!roundTrip(pipes, bytes, true)) {
                state.SkipWithError("write failed");
                break;
            }
            frames += kFrames;
        }
        writes = forwarder.writes();
    }
    state.counters["writes_per_frame"] = double(writes) / double(std::max<qint64>(frames, 1));
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_Forwarder)->UseRealTime();

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithEventLoop(argc, argv); }
