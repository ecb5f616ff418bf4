// What one firing of a shortcut costs the main thread, with 30,000 usage records stored next
// to the same with 100, side by side: the firing counts the use, adds a record and stores the
// list and the records, and none of that may grow with the store. The time is the main
// thread's own CPU time. Firings come at one pace in both, a firing every 60 ms (faster than
// anyone types shortcuts), and the store's writer thread finishes between them: its encoding
// and writing are not the main thread's. The pace is the same so that both measure a main
// thread that woke from the same rest (a core idle longer runs the first microseconds slower).

#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "programhome.h"

#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// The simulated platform with the real defaults file in a temporary folder.
class StorePlatform : public SimPlatform
{
public:
    explicit StorePlatform(const QString &path)
    {
        m_console = std::make_unique<ProgramHome::QuietConsole>();
        m_userDefaults = std::make_unique<PlistUserDefaults>(path, *m_console);
    }
};

constexpr std::chrono::milliseconds kPace{60};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void firing(benchmark::State &state, int records)
{
    QTemporaryDir dir;
    auto owned = std::make_unique<StorePlatform>(dir.filePath(QStringLiteral("defaults.plist")));
    StorePlatform &platform = *owned;
    Platform::install(std::move(owned));

    QList<Shortcut> shortcuts;
    for (int i = 0; i < 5; ++i) {
        Shortcut s;
        s.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        s.keys = {QStringLiteral("Command"), QStringLiteral("Shift"), QString::number(i)};
        s.action = ShortcutAction::systemAction(SystemActionType::brightnessUp);
        shortcuts.append(s);
    }
    // Records of the last few days, all of them kept when the store writes them back.
    const double now = platform.clock().now();
    QList<ShortcutStats::UsageRecord> history;
    for (int i = 0; i < records; ++i)
        history.append({QUuid::createUuid(), shortcuts.at(i % 5).id, now - double(i % 86400) * 3});
    platform.userDefaults().setData(kUsageRecordsDefaultsKey, ShortcutStats::encodeRecords(history));
    ShortcutService &service = ShortcutService::shared();
    service.setShortcuts(shortcuts);
    service.saveShortcuts();
    (void)ShortcutStats::shared();
    platform.userDefaults().flush();

    const Shortcut fired = shortcuts.first();
    for (auto _ : state) {
        const auto next = std::chrono::steady_clock::now() + kPace;
        const double start = threadSeconds();
        service.executeShortcut(fired);
        state.SetIterationTime(threadSeconds() - start);
        state.PauseTiming();
        platform.simQueue().runUntilIdle(); // the posted key-up of the brightness key
        std::this_thread::sleep_until(next);
        platform.userDefaults().flush();
        state.ResumeTiming();
    }
    Platform::uninstall();
}

void BM_Firing100Records(benchmark::State &state) { firing(state, 100); }
BENCHMARK(BM_Firing100Records)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Firing30000Records(benchmark::State &state) { firing(state, 30000); }
BENCHMARK(BM_Firing30000Records)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
