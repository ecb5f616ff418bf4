// The shortcut list sheet under a real window system (Xvfb): from the request to show it to its
// first frame, with 1,000 stored shortcuts next to 10. The list makes only the rows in view, so
// the stored count should barely show.

#include "benchframes.h"
#include "benchrenderer.h"
#include "benchscene.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QByteArray kListSheet = R"(
    import QtQuick
    import Tarnello
    Sheet {
        id: sheet
        required property ShortcutViewModel viewModel
        presented: true
        ShortcutView { viewModel: sheet.viewModel; onCloseRequested: sheet.dismiss() }
    })";

QList<Shortcut> shortcuts(int count)
{
    QList<Shortcut> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        Shortcut s;
        s.id = QString::number(i);
        s.keys = {QStringLiteral("Command"), QStringLiteral("Shift"), QString::number(i % 10)};
        switch (i % 3) {
        case 0:
            s.action = ShortcutAction::openApplication(QStringLiteral("/usr/bin/app") + QString::number(i));
            break;
        case 1:
            s.action
                = ShortcutAction::openWebsite(QStringLiteral("https://example.com/") + QString::number(i));
            break;
        default: s.action = ShortcutAction::systemAction(SystemActionType::mute); break;
        }
        list.append(s);
    }
    return list;
}

// The platform, the engine and the main window the sheet is shown over, made once.
struct Stage : BenchScene
{
    std::unique_ptr<QQuickWindow> main = makeMainWindow(engine, "shortcutscreensbench");
};

std::unique_ptr<Stage> g_stage;

Stage &stage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

void showList(benchmark::State &state, int count)
{
    Stage &s = stage();
    QQmlComponent component(&s.engine);
    component.setData(kListSheet, QUrl(QStringLiteral("qrc:/bench/ListSheet.qml")));
    if (!s.main || component.isError()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    // The stored list and the window's view model, as they stand before the sheet is asked for.
    ShortcutService::shared().setShortcuts(shortcuts(count));
    ShortcutViewModel viewModel;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QQuickWindow> sheet = presentSheet(
            component, s.main.get(), {{QStringLiteral("viewModel"), QVariant::fromValue(&viewModel)}});
        const bool drawn = sheet && waitForFrame(sheet.get());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!drawn) {
            state.SkipWithError("the sheet drew no frame");
            return;
        }
        // What the sheet lists, so a run that showed no shortcuts is seen as such.
        if (const QObject *list = sheet->findChild<QObject *>(QStringLiteral("shortcutList")))
            state.counters["rows_listed"] = list->property("count").toInt();
        sheet.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        s.sim->simQueue().runUntilIdle();
    }
}

void BM_ShortcutListSheet10(benchmark::State &state) { showList(state, 10); }

void BM_ShortcutListSheet1000(benchmark::State &state) { showList(state, 1000); }

} // namespace

BENCHMARK(BM_ShortcutListSheet10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShortcutListSheet1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
