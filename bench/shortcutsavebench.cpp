// What storing the shortcut list costs the main thread: the whole save (encode, hand the data to
// the store, synchronize, announce) against encoding the same list alone. The disk write runs on
// the store's own writer thread and must not show up here.

#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "platform/console.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QStringBuilder>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

class QuietConsole : public Console
{
public:
    QuietConsole()
        : Console(false)
    { }
    void putLine(const QString &) override { }
};

// The simulated platform, but with the real defaults file in a temporary folder.
class BenchPlatform : public Platform
{
public:
    explicit BenchPlatform(const QString &storePath)
    {
        m_console = std::make_unique<QuietConsole>();
        m_userDefaults = std::make_unique<PlistUserDefaults>(storePath, *m_console);
        m_notificationCenter = std::make_unique<NotificationCenter>();
        auto queue = std::make_unique<SimMainQueue>();
        m_clock = std::make_unique<SimClock>(*queue);
        m_mainQueue = std::move(queue);
        m_resources = std::make_unique<Resources>(QString());
        m_locale = std::make_unique<SimLocale>();
        m_appearance = std::make_unique<SimAppearance>();
    }
};

QList<Shortcut> thousandShortcuts()
{
    QList<Shortcut> list;
    for (int i = 0; i < 1000; ++i) {
        Shortcut s;
        s.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        s.keys = {QStringLiteral("Command"), QStringLiteral("Shift"), QString::number(i % 10)};
        switch (i % 3) {
        case 0:
            s.action = ShortcutAction::openApplication(QStringLiteral("/usr/share/applications/app")
                % QString::number(i) % QStringLiteral(".desktop"));
            break;
        case 1:
            s.action = ShortcutAction::openWebsite(
                QStringLiteral("https://example.org/page/") % QString::number(i));
            break;
        default: s.action = ShortcutAction::systemAction(ShortcutAction::allSystemActionTypes().at(i % 13));
        }
        s.usageCount = i;
        list.append(s);
    }
    return list;
}

void BM_EncodeShortcuts(benchmark::State &state)
{
    const QList<Shortcut> list = thousandShortcuts();
    for (auto _ : state)
        benchmark::DoNotOptimize(ShortcutJson::encode(list));
}
BENCHMARK(BM_EncodeShortcuts)->Unit(benchmark::kMicrosecond);

void BM_SaveShortcuts(benchmark::State &state)
{
    QTemporaryDir dir;
    Platform::install(std::make_unique<BenchPlatform>(dir.filePath(QStringLiteral("defaults.plist"))));
    ShortcutService &service = ShortcutService::shared();
    service.setShortcuts(thousandShortcuts());
    for (auto _ : state)
        service.saveShortcuts();
    Platform::uninstall(); // flushes the last write outside the timed loop
}
BENCHMARK(BM_SaveShortcuts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
