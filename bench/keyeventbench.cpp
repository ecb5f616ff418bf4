// The cost of one key event in the shortcut engine, with key logging off and the program's own
// console writing to a file (the lines a key event writes are part of its cost):
//  - a key-down against 10,000 enabled shortcuts next to the same against 10 (the key-set index
//    keeps it flat), and
//  - one key event through the whole engine next to one write-and-read of an input_event through a
//    pipe, which is what the kernel charges us for every key before the engine even sees it;
//  - the reader's share: a stream of key events (each with its report) written to a keyboard's
//    node, from the reader's read() through the tap chain to the tap's callback, and the same
//    stream with the engine's tap at the head of the chain, as the program runs. The machine's
//    load blurs their time, so scripts/bench also counts the instructions per event of each
//    under callgrind, which collects inside readerStream() or engineStream() alone, over the
//    stream of 100,000 key events each benchmark sends before its timed runs. The records are
//    made and stamped before the count, as the kernel makes them for a real keyboard.
//
// Like the program, the benchmark runs on Qt's own event dispatcher unless QT_NO_GLIB is set
// (QT_NO_GLIB= keeps GLib's, to set the two side by side).

#include "engine/shortcutservice.h"
#include "keyboardnode.h"
#include "platform/console.h"
#include "platform/linux/tapchaincodec.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QCoreApplication>

#include "eventloopmain.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <span>
#include <vector>

#include <linux/input.h>
#include <unistd.h>

namespace {

// The simulated platform with the real console, writing to an unnamed temporary file.
class FileConsolePlatform : public SimPlatform
{
public:
    FileConsolePlatform()
        : m_file(std::tmpfile())
    {
        auto console = std::make_unique<StdoutConsole>(m_file);
        console->setKeyLogging(false);
        m_console = std::move(console);
    }
    ~FileConsolePlatform() override { std::fclose(m_file); }
    [[nodiscard]] long bytesWritten() const { return std::ftell(m_file); }
    // The taps of a real keyboard node in place of the simulated ones.
    void setEventTaps(std::unique_ptr<EventTaps> taps) { m_eventTaps = std::move(taps); }

private:
    std::FILE *m_file;
};

FileConsolePlatform *g_platform = nullptr;
// How many distinct key sets the last engine's shortcuts hold.
qsizetype g_distinctKeySets = 0;

ShortcutService &engineWith(int count, std::unique_ptr<EventTaps> taps = nullptr)
{
    auto platform = std::make_unique<FileConsolePlatform>();
    if (taps)
        platform->setEventTaps(std::move(taps));
    g_platform = platform.get();
    Platform::install(std::move(platform));
    ShortcutService &service = ShortcutService::shared();
    QList<Shortcut> list;
    const QStringList modifiers = {QStringLiteral("Command"), QStringLiteral("Shift"),
        QStringLiteral("Control"), QStringLiteral("Option")};
    // A second key besides the letter: the digits and F1 to F15, so that 16 sets of modifiers,
    // 26 letters and 25 second keys give 10,400 distinct combinations.
    QStringList seconds;
    for (int digit = 0; digit < 10; ++digit)
        seconds.append(QString::number(digit));
    for (int f = 1; f <= 15; ++f)
        seconds.append(QStringLiteral("F") + QString::number(f));
    for (int i = 0; i < count; ++i) {
        Shortcut s;
        s.id = QString::number(i);
        // Every shortcut holds a letter and a second key, so none is the Command-C the
        // benchmark types.
        for (int bit = 0; bit < 4; ++bit) {
            if (i & (1 << bit))
                s.keys.append(modifiers.at(bit));
        }
        s.keys.append(QString(QChar(u'A' + (i >> 4) % 26)));
        s.keys.append(seconds.at((i >> 4) / 26 % seconds.size()));
        s.action = ShortcutAction::systemAction(SystemActionType::brightnessUp);
        list.append(s);
    }
    QSet<QStringList> sets;
    for (const Shortcut &s : list) {
        QStringList keys = s.keys;
        keys.sort();
        sets.insert(keys);
    }
    g_distinctKeySets = sets.size();
    service.setShortcuts(list);
    service.startMonitoring();
    return service;
}

void keyDown(benchmark::State &state, int shortcuts)
{
    ShortcutService &service = engineWith(shortcuts);
    KeyEvent event;
    event.type = KeyEvent::Type::keyDown;
    event.keyCode = 8; // C, with Command: bound by none of the shortcuts
    event.flags = KeyEvent::kFlagCommand;
    for (auto _ : state)
        benchmark::DoNotOptimize(service.handleKeyEvent(event.type, event));
    state.counters["distinct_key_sets"] = double(g_distinctKeySets);
    Platform::uninstall();
}

void BM_KeyDown10Shortcuts(benchmark::State &state) { keyDown(state, 10); }
BENCHMARK(BM_KeyDown10Shortcuts);

void BM_KeyDown10000Shortcuts(benchmark::State &state) { keyDown(state, 10000); }
BENCHMARK(BM_KeyDown10000Shortcuts);

// The key events of each stream whose instructions scripts/bench counts.
constexpr qint64 kCountedEvents = 100000;

// Key-downs and key-ups in turn, `keys` of them, through the engine's tap callback.
[[gnu::noinline]] void engineStream(
    ShortcutService &service, const KeyEvent &down, const KeyEvent &up, qint64 keys)
{
    for (qint64 i = 0; i < keys; ++i) {
        const KeyEvent &event = i % 2 ? up : down;
        benchmark::DoNotOptimize(service.handleKeyEvent(event.type, event));
    }
}

// Key-downs and key-ups in turn through the engine's tap callback, 100 shortcuts stored.
void BM_KeyEventThroughEngine(benchmark::State &state)
{
    ShortcutService &service = engineWith(100);
    KeyEvent down;
    down.type = KeyEvent::Type::keyDown;
    down.keyCode = 8;
    down.flags = KeyEvent::kFlagCommand;
    KeyEvent up = down;
    up.type = KeyEvent::Type::keyUp;
    // The stream callgrind counts, run once before the timed part.
    engineStream(service, down, up, kCountedEvents);
    bool isDown = true;
    const long before = g_platform->bytesWritten();
    for (auto _ : state) {
        const KeyEvent &event = isDown ? down : up;
        benchmark::DoNotOptimize(service.handleKeyEvent(event.type, event));
        isDown = !isDown;
    }
    state.counters["console_bytes_per_key_event"] = double(g_platform->bytesWritten() - before)
        / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    Platform::uninstall();
}
BENCHMARK(BM_KeyEventThroughEngine);

void BM_InputEventThroughPipe(benchmark::State &state)
{
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("pipe failed");
        return;
    }
    input_event event{};
    event.type = EV_KEY;
    event.code = KEY_C;
    event.value = 1;
    for (auto _ : state) {
        if (write(fds[1], &event, sizeof event) != ssize_t(sizeof event))
            state.SkipWithError("write failed");
        input_event in{};
        if (read(fds[0], &in, sizeof in) != ssize_t(sizeof in))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(in);
    }
    close(fds[0]);
    close(fds[1]);
}
BENCHMARK(BM_InputEventThroughPipe);

// Key-downs and key-ups of C in turn, `keys` of them, each with its report, stamped 10 ms apart
// on the monotonic clock as a keyboard's node stamps them.
std::vector<input_event> keyFrames(qint64 keys)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::vector<input_event> frames;
    frames.reserve(std::size_t(keys) * 2);
    for (qint64 i = 0; i < keys; ++i) {
        const double at = double(now.tv_sec) + double(i) / 100.0;
        frames.push_back(InputEventCodec::key(KEY_C, i % 2 ? 0 : 1, at));
        frames.push_back(InputEventCodec::report(at));
    }
    return frames;
}

// Writes the frames' key events one by one, each with its report, and runs the event loop until
// the tap has seen each: false when the node would not take one.
[[gnu::noinline]] bool readerStream(KeyboardNode &stage, std::span<const input_event> frames)
{
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
        if (::write(stage.writer, &frames[i], 2 * sizeof(input_event)) != ssize_t(2 * sizeof(input_event)))
            return false;
        const qint64 target = stage.seen + 1;
        while (stage.seen < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The counted stream, then the timed runs, one key event each.
void streamThroughReader(benchmark::State &state, KeyboardNode &stage)
{
    const std::vector<input_event> frames = keyFrames(kCountedEvents);
    if (!readerStream(stage, frames)) {
        state.SkipWithError("write failed");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        if (!readerStream(stage, std::span(frames).subspan(next, 2))) {
            state.SkipWithError("write failed");
            return;
        }
        next = (next + 2) % frames.size();
    }
}

void BM_KeyEventThroughReader(benchmark::State &state)
{
    KeyboardNode stage;
    if (!stage.make()) {
        state.SkipWithError("could not lay out the keyboard node");
        return;
    }
    streamThroughReader(state, stage);
}
BENCHMARK(BM_KeyEventThroughReader);

// The same with the engine's tap (100 shortcuts stored) at the head of the chain, the counting
// tap after it: the engine passes the C it does not know.
void BM_KeyEventThroughReaderAndEngine(benchmark::State &state)
{
    KeyboardNode stage;
    if (!stage.make()) {
        state.SkipWithError("could not lay out the keyboard node");
        return;
    }
    engineWith(100, std::move(stage.chain));
    streamThroughReader(state, stage);
    Platform::uninstall();
}
BENCHMARK(BM_KeyEventThroughReaderAndEngine);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    return runBenchmarksWithEventLoop(argc, argv);
}
