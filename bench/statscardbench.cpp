// The usage statistics card under a real window system (Xvfb), with 10,000 records in the range
// next to the same card with 100: from making the card to its first frame, and from a pick of
// the range to the next frame. The card works its figures out once per change, in one walk over
// the records, so the records add little to what drawing costs.

#include "tests/screens/stats/statsfixture.h"

#include "benchframes.h"
#include "benchrenderer.h"
#include "benchscene.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"

#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QByteArray kCardWindow = R"(
    import QtQuick
    import Tarnello
    Window {
        width: 680
        height: 720
        visible: true
        color: SystemColors.windowBackground
        ShortcutStatsView {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20
        }
    })";

// The platform and the engine, made once: the engine's singletons hold the shared services.
struct Stage : BenchScene
{
    Stage()
        : BenchScene([](SimPlatform &sim) { StatsFixture::store(sim, StatsFixture::sevenShortcuts(), {}); })
    {
        (void)ShortcutService::shared();
        (void)ShortcutStats::shared();
        sim->simQueue().runUntilIdle();
    }
};

std::unique_ptr<Stage> g_stage;

Stage &stage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

// `total` records within the last hour, spread over the seven shortcuts unevenly, as the
// records the statistics load.
void loadRecords(int total)
{
    QList<QPair<QString, int>> counts;
    int left = total;
    for (int i = 1; i <= 7 && left > 0; ++i) {
        const int count = i == 7 ? left : std::max(1, left / 3);
        counts.append({QStringLiteral("s%1").arg(i), count});
        left -= count;
    }
    Stage &s = stage();
    StatsFixture::store(*s.sim, ShortcutService::shared().shortcuts(), StatsFixture::recentRecords(counts));
    ShortcutStats::shared().loadRecords();
}

// Times `start` (which returns the window to watch) up to that window's next frame, as the
// iteration's time; false, with the benchmark skipped, when no frame comes.
template <class Start>
bool timedToFrame(benchmark::State &state, Start start)
{
    QElapsedTimer timer;
    timer.start();
    QQuickWindow *window = start();
    const bool shown = window && waitForFrame(window);
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    if (!shown)
        state.SkipWithError("the card drew no frame");
    return shown;
}

void drawCard(benchmark::State &state, int records)
{
    Stage &s = stage();
    loadRecords(records);
    if (ShortcutStats::shared().recordsInRange().size() != records) {
        state.SkipWithError("the records are not all in the range");
        return;
    }
    QQmlComponent component(&s.engine);
    component.setData(kCardWindow, QUrl(QStringLiteral("qrc:/bench/StatsCard.qml")));
    if (component.isError()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<QQuickWindow> window;
        if (!timedToFrame(state, [&] {
                window.reset(qobject_cast<QQuickWindow *>(component.create()));
                return window.get();
            }))
            return;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    state.counters["records_in_range"] = records;
}

// With the card shown, a pick of the other range until the next frame: the card works its
// figures out again over every record and redraws what changed.
void pickRange(benchmark::State &state, int records)
{
    Stage &s = stage();
    loadRecords(records);
    QQmlComponent component(&s.engine);
    component.setData(kCardWindow, QUrl(QStringLiteral("qrc:/bench/StatsCard.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window || !waitForFrame(window.get())) {
        state.SkipWithError("the card drew no frame");
        return;
    }
    QObject *model = window->findChild<QObject *>(QStringLiteral("statsViewModel"));
    if (!model) {
        state.SkipWithError("no statistics view model in the card");
        return;
    }
    int days = 7;
    for (auto _ : state) {
        days = days == 7 ? 14 : 7;
        if (!timedToFrame(state, [&] {
                QMetaObject::invokeMethod(model, "pickRange", Q_ARG(int, days));
                window->requestUpdate();
                return window.get();
            }))
            return;
    }
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_StatsCard10000Records(benchmark::State &state) { drawCard(state, 10000); }

void BM_StatsCard100Records(benchmark::State &state) { drawCard(state, 100); }

void BM_StatsCardRangePick10000Records(benchmark::State &state) { pickRange(state, 10000); }

void BM_StatsCardRangePick100Records(benchmark::State &state) { pickRange(state, 100); }

} // namespace

BENCHMARK(BM_StatsCard10000Records)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StatsCard100Records)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StatsCardRangePick10000Records)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StatsCardRangePick100Records)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    BenchRenderer::takeTheProgramsRenderer();
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stage.reset();
    if (Platform::isInstalled())
        Platform::uninstall();
    return 0;
}
