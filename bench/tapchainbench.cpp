// System calls of the evdev tap chain, counted in one run:
//  - reads_per_batch: read() calls on a keyboard node per batch of queued events, through the
//    whole chain (node watch, reader, taps) on the Qt event loop; the goal is at most one for a
//    batch that fits the reader's buffer;
//  - writes_per_key_event: write() calls per synthetic key event through our uinput keyboard
//    (modifiers, key and report together); the goal is exactly one.

#include "keyboardnode.h"
#include "platform/linux/tapchain.h"
#include "platform/linux/tapchaincodec.h"
#include "platform/linux/uinputkeyboard.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simplatform.h"

#include <QCoreApplication>

#include "eventloopmain.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// `events` input_event records per batch: key-downs and key-ups of C, each followed by its report.
void BM_TapChainReadBatch(benchmark::State &state)
{
    const int events = int(state.range(0));
    KeyboardNode node;
    if (!node.make()) {
        state.SkipWithError("could not lay out the keyboard node");
        return;
    }
    TapChain &chain = *node.chain;
    const int writer = node.writer;
    qint64 &seen = node.seen;

    std::vector<input_event> batch;
    for (int i = 0; i < events / 2; ++i) {
        batch.push_back(InputEventCodec::key(KEY_C, i % 2 ? 0 : 1));
        batch.push_back(InputEventCodec::report());
    }
    const QByteArray bytes = InputEventCodec::encode(batch);
    const qint64 keysPerBatch = events / 2;
    const quint64 readsBefore = chain.reads();
    qint64 batches = 0;
    for (auto _ : state) {
        const qint64 target = seen + keysPerBatch;
        if (::write(writer, bytes.constData(), std::size_t(bytes.size())) != ssize_t(bytes.size())) {
            state.SkipWithError("write failed");
            break;
        }
        while (seen < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++batches;
    }
    state.counters["reads_per_batch"]
        = double(chain.reads() - readsBefore) / double(std::max<qint64>(batches, 1));
}
BENCHMARK(BM_TapChainReadBatch)->Arg(2)->Arg(16)->Arg(64);

// The screen-recording gesture: three modifiers and R down, then up.
void BM_PostKeyEvent(benchmark::State &state)
{
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        state.SkipWithError("pipe failed");
        return;
    }
    SimConsole console;
    UinputKeyboard keyboard(console, fds[1]);
    const quint64 flags = KeyEvent::kFlagCommand | KeyEvent::kFlagShift;
    const KeyPost post = keyPostFor(21, flags);
    char drain[4096];
    qint64 posted = 0;
    for (auto _ : state) {
        keyboard.post(KeyEvent::Type::keyDown, 21, post, 0);
        keyboard.post(KeyEvent::Type::keyUp, 21, post, 0);
        posted += 2;
        while (::read(fds[0], drain, sizeof drain) > 0) { }
    }
    state.counters["writes_per_key_event"] = double(keyboard.writes()) / double(std::max<qint64>(posted, 1));
    ::close(fds[0]);
    ::close(fds[1]);
}
BENCHMARK(BM_PostKeyEvent);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithEventLoop(argc, argv); }
