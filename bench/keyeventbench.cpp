// The cost of one key event in the shortcut engine, with key logging off:
//  - a key-down against 10,000 enabled shortcuts next to the same against 10 (the key-set index
//    keeps it flat), and
//  - one key event through the whole engine next to one write-and-read of an input_event through a
//    pipe, which is what the kernel charges us for every key before the engine even sees it: once
//    with a console that drops every line (the engine's own work), and once with the program's
//    own console writing to a file, as it does when stdout goes to a journal.

#include "engine/shortcutservice.h"
#include "platform/console.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

namespace {

class QuietPlatform : public SimPlatform
{
public:
    // The engine's own work, not that of printing its per-key lines.
    class Quiet : public Console
    {
    public:
        Quiet() : Console(false) { }
        void writeLine(const QString &) override { }
    };
    QuietPlatform() { m_console = std::make_unique<Quiet>(); }
};

// The console the program itself writes with, key logging off as by default.
class StdoutConsolePlatform : public SimPlatform
{
public:
    StdoutConsolePlatform()
    {
        auto console = std::make_unique<StdoutConsole>();
        console->setKeyLogging(false);
        m_console = std::move(console);
    }
};

// Sends stdout to a file of its own while it lives, so that the console's lines cost what they
// cost on a journal's file rather than on a terminal, and the benchmark's own report is not
// mixed with them. The file is unlinked at once: its blocks go when it is closed.
class StdoutToFile
{
public:
    StdoutToFile()
    {
        char name[] = "/tmp/keyeventbench-stdout-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            return;
        ::unlink(name);
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        m_ok = m_saved >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0;
        ::close(fd);
    }
    ~StdoutToFile()
    {
        std::fflush(stdout);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
        }
    }
    [[nodiscard]] bool ok() const { return m_ok; }
    // Bytes written to the file so far.
    [[nodiscard]] static off_t written()
    {
        std::fflush(stdout);
        return ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    }

private:
    int m_saved = -1;
    bool m_ok = false;
};

template<class P = QuietPlatform>
ShortcutService &engineWith(int count)
{
    Platform::install(std::make_unique<P>());
    ShortcutService &service = ShortcutService::shared();
    QList<Shortcut> list;
    const QStringList letters = {QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("F"),
                                 QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("J"), QStringLiteral("K")};
    const QStringList modifiers = {QStringLiteral("Command"), QStringLiteral("Shift"), QStringLiteral("Control"),
                                   QStringLiteral("Option")};
    for (int i = 0; i < count; ++i) {
        Shortcut s;
        s.id = QString::number(i);
        // Distinct sets of modifiers and letters; none of them is the one the benchmark types.
        for (int bit = 0; bit < 4; ++bit) {
            if (i & (1 << bit))
                s.keys.append(modifiers.at(bit));
        }
        s.keys.append(letters.at((i >> 4) % letters.size()));
        s.keys.append(QString::number((i >> 7) % 10));
        s.action = ShortcutAction::systemAction(SystemActionType::brightnessUp);
        list.append(s);
    }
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
    Platform::uninstall();
}

void BM_KeyDown10Shortcuts(benchmark::State &state)
{
    keyDown(state, 10);
}
BENCHMARK(BM_KeyDown10Shortcuts);

void BM_KeyDown10000Shortcuts(benchmark::State &state)
{
    keyDown(state, 10000);
}
BENCHMARK(BM_KeyDown10000Shortcuts);

// Key-downs and key-ups in turn through the engine's tap callback, 100 shortcuts stored.
void keyEvents(benchmark::State &state, ShortcutService &service)
{
    KeyEvent down;
    down.type = KeyEvent::Type::keyDown;
    down.keyCode = 8;
    down.flags = KeyEvent::kFlagCommand;
    KeyEvent up = down;
    up.type = KeyEvent::Type::keyUp;
    bool isDown = true;
    for (auto _ : state) {
        const KeyEvent &event = isDown ? down : up;
        benchmark::DoNotOptimize(service.handleKeyEvent(event.type, event));
        isDown = !isDown;
    }
}

void BM_KeyEventThroughEngine(benchmark::State &state)
{
    keyEvents(state, engineWith(100));
    Platform::uninstall();
}
BENCHMARK(BM_KeyEventThroughEngine);

void BM_KeyEventThroughEngineStdoutConsole(benchmark::State &state)
{
    StdoutToFile redirect;
    if (!redirect.ok()) {
        state.SkipWithError("could not send stdout to a file");
        return;
    }
    ShortcutService &service = engineWith<StdoutConsolePlatform>(100);
    const off_t before = StdoutToFile::written();
    keyEvents(state, service);
    state.counters["console_bytes_per_key_event"] = double(StdoutToFile::written() - before) / double(state.iterations());
    Platform::uninstall();
}
BENCHMARK(BM_KeyEventThroughEngineStdoutConsole);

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

} // namespace

BENCHMARK_MAIN();
