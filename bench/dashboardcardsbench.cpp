// The dashboard card row under a real window system (Xvfb), all three cards shown:
//  - one tick of the row's clock, from the timer's firing to the frame that shows it, in CPU
//    time of the main thread, next to a bare Qt Quick window whose one text is set to the time
//    each second: a second passing changes the clock's digits and nothing else, so it should
//    cost little more than a text changing;
//  - an idle minute (no day, hour band or language change in it): console lines written, none,
//    since no shown text but the digits changes and nothing is looked up again.

#include "benchframes.h"
#include "benchrenderer.h"
#include "benchscene.h"
#include "dashboard/modulevisibilitymanager.h"
#include "dashboard/tipsviewmodel.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

const QByteArray kRow = R"(
    import QtQuick
    import Tarnello
    Item {
        required property TipsViewModel tipsViewModel
        required property ModuleVisibilityManager visibilityManager
        DailyTipView {
            width: parent.width
            tipsViewModel: parent.tipsViewModel
            visibilityManager: parent.visibilityManager
        }
    })";

const QByteArray kBareText = R"(
    import QtQuick
    Item {
        property alias time: label.text
        Text { id: label; anchors.centerIn: parent; font.pixelSize: 28 }
    })";

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A window showing `qml`'s item, made with `properties`.
struct Shown
{
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> item;
};

// Runs the event loop until `window` has drawn nothing for a while: what a card does when it
// first shows (a tip fades in for most of a second) is over, and a tick is timed at rest.
void settle(QQuickWindow *window)
{
    QElapsedTimer quiet;
    quiet.start();
    QMetaObject::Connection drawn
        = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&quiet] { quiet.restart(); });
    QElapsedTimer total;
    total.start();
    while (quiet.elapsed() < 300 && total.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(drawn);
}

Shown show(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties, QSize size)
{
    Shown shown;
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    shown.item.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    if (!shown.item) {
        std::fprintf(stderr, "dashboardcardsbench: %s\n", qPrintable(component.errorString()));
        return {};
    }
    shown.window = std::make_unique<QQuickWindow>();
    shown.window->resize(size);
    shown.item->setParentItem(shown.window->contentItem());
    shown.item->setSize(size);
    shown.window->show();
    waitForFrame(shown.window.get());
    return shown;
}

// The platform at a quiet hour (no band of the day, day or holiday changes within minutes),
// the view models, and both windows, made once.
struct Stage : BenchScene
{
    Stage()
        : BenchScene([](SimPlatform &sim) {
            sim.simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
            sim.simClock().setNow(QDateTime(QDate(2025, 4, 16), QTime(10, 15, 0)));
        })
    {
        manager = std::make_unique<ModuleVisibilityManager>();
        tips = std::make_unique<TipsViewModel>();
        row = show(engine, kRow,
            {{QStringLiteral("tipsViewModel"), QVariant::fromValue(tips.get())},
                {QStringLiteral("visibilityManager"), QVariant::fromValue(manager.get())}},
            QSize(1000, 480));
        bare = show(engine, kBareText, {}, QSize(300, 100));
        sim->simQueue().runUntilIdle();
        if (row.window)
            settle(row.window.get());
        if (bare.window)
            settle(bare.window.get());
    }

    std::unique_ptr<ModuleVisibilityManager> manager;
    std::unique_ptr<TipsViewModel> tips;
    Shown row;
    Shown bare;
};

std::unique_ptr<Stage> g_stage;

Stage &stage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

void BM_ClockTickWithAllCards(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.row.window) {
        state.SkipWithError("the card row did not load");
        return;
    }
    for (auto _ : state) {
        const double start = threadSeconds();
        s.sim->simQueue().advance(1.0); // the row's timer fires
        const bool drawn = waitForFrame(s.row.window.get());
        state.SetIterationTime(threadSeconds() - start);
        if (!drawn) {
            state.SkipWithError("the tick drew no frame");
            return;
        }
    }
}

void BM_BareTextTick(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.bare.window) {
        state.SkipWithError("the bare window did not load");
        return;
    }
    // The seconds count on from the simulated clock's time without advancing the simulated queue:
    // that would fire the card row's timers too and time its frames as well.
    const QDateTime from = ReferenceTime::toDateTime(s.sim->simClock().now()).toLocalTime();
    int seconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        const QDateTime now = from.addSecs(++seconds);
        s.bare.item->setProperty("time", now.toString(QStringLiteral("HH:mm:ss")));
        const bool drawn = waitForFrame(s.bare.window.get());
        state.SetIterationTime(threadSeconds() - start);
        if (!drawn) {
            state.SkipWithError("the text drew no frame");
            return;
        }
    }
}

void BM_IdleMinuteWithAllCards(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.row.window) {
        state.SkipWithError("the card row did not load");
        return;
    }
    // Within one quiet hour band: 10:15 plus at most a few minutes of earlier iterations.
    s.sim->simClock().setNow(QDateTime(QDate(2025, 4, 16), QTime(10, 20, 0)));
    s.sim->simQueue().advance(1.0);
    QCoreApplication::processEvents();
    s.sim->simConsole().takeLines();
    qsizetype lines = 0;
    for (auto _ : state) {
        for (int second = 0; second < 60; ++second) {
            s.sim->simQueue().advance(1.0);
            QCoreApplication::processEvents();
        }
        lines += s.sim->simConsole().takeLines().size();
    }
    state.counters["console_lines_per_idle_minute"] = double(lines) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_ClockTickWithAllCards)->UseManualTime()->Iterations(100);
BENCHMARK(BM_BareTextTick)->UseManualTime()->Iterations(100);
BENCHMARK(BM_IdleMinuteWithAllCards)->Iterations(3);

int main(int argc, char **argv)
{
    BenchRenderer::takeTheProgramsRenderer();
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stage.reset();
    return 0;
}
