// The settings sheet under a real window system (Xvfb):
//  - from the request to show it to its first frame, next to the same sheet holding one label:
//    the sheet is made anew at each showing, so what its content adds to the window's own cost
//    is what the user waits for;
//  - one language change while it is shown: how often each shown text is looked up (the
//    lookup's console lines), which stays at once although the change is announced three times.

#include "benchframes.h"
#include "benchrenderer.h"
#include "benchscene.h"

#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QByteArray kSettingsSheet = R"(
    import QtQuick
    import Tarnello
    Sheet {
        id: sheet
        presented: true
        SettingsView { onCloseRequested: sheet.dismiss() }
    })";

const QByteArray kOneLabelSheet = R"(
    import QtQuick
    import Tarnello
    Sheet {
        presented: true
        Item {
            implicitWidth: 300
            implicitHeight: 400
            // The sheet's title, as the settings sheet draws it.
            Text {
                text: LanguageManager.text("settings")
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.title2
                font.bold: true
                color: ThemeColors.textPrimary
            }
        }
    })";

// The platform, the engine and the main window the sheets are shown over, made once.
struct Stage : BenchScene
{
    std::unique_ptr<QQuickWindow> main = makeMainWindow(engine, "settingssheetbench");
};

// Made on first use, and gone before the application object.
std::unique_ptr<Stage> g_stage;

Stage &stage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

void showSheet(benchmark::State &state, const QByteArray &qml)
{
    Stage &s = stage();
    QQmlComponent component(&s.engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Sheet.qml")));
    if (!s.main || component.isError()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QQuickWindow> sheet = presentSheet(component, s.main.get());
        const bool shown = sheet && waitForFrame(sheet.get());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!shown) {
            state.SkipWithError("the sheet drew no frame");
            return;
        }
        sheet.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void BM_SettingsSheetFirstFrame(benchmark::State &state) { showSheet(state, kSettingsSheet); }

void BM_OneLabelSheetFirstFrame(benchmark::State &state) { showSheet(state, kOneLabelSheet); }

// Lookups of each key from the lookup's console lines.
QMap<QString, int> lookups(const QStringList &lines)
{
    static const QString prefix = QStringLiteral("本地化调试 - 当前语言: ");
    static const QString keyMark = QStringLiteral(", 正在本地化: ");
    QMap<QString, int> counts;
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            ++counts[line.section(keyMark, 1)];
    }
    return counts;
}

void BM_LanguageChangeWithSheetShown(benchmark::State &state)
{
    Stage &s = stage();
    QQmlComponent component(&s.engine);
    component.setData(kSettingsSheet, QUrl(QStringLiteral("qrc:/bench/Sheet.qml")));
    std::unique_ptr<QQuickWindow> sheet = presentSheet(component, s.main.get());
    if (!sheet || !waitForFrame(sheet.get())) {
        state.SkipWithError("the sheet drew no frame");
        return;
    }
    // The sheet's content is a QObject child of the window, not of its content item.
    QObject *settings = sheet->findChild<QObject *>(QStringLiteral("settingsViewModel"));
    if (!settings) {
        state.SkipWithError("no settings view model in the sheet");
        return;
    }
    // Every text the sheet shows looks itself up when the sheet is made.
    const int shownTexts = int(lookups(s.sim->simConsole().takeLines()).size());
    int most = 0;
    int notOnce = 0;
    bool japanese = false;
    for (auto _ : state) {
        japanese = !japanese;
        QMetaObject::invokeMethod(settings, "selectLanguage",
            Q_ARG(QString, japanese ? QStringLiteral("ja") : QStringLiteral("en")));
        s.sim->simQueue().runUntilIdle();
        QCoreApplication::processEvents();
        const QMap<QString, int> counts = lookups(s.sim->simConsole().takeLines());
        // A text not looked up again would still show the old language.
        notOnce += shownTexts - int(counts.size());
        for (const int count : counts) {
            most = std::max(most, count);
            notOnce += count == 1 ? 0 : 1;
        }
    }
    state.counters["shown_texts"] = shownTexts;
    state.counters["lookups_per_shown_text"] = most;
    // Texts looked up other than once at a change, over all the changes: none.
    state.counters["texts_not_looked_up_once"] = notOnce;
    sheet.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

BENCHMARK(BM_SettingsSheetFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OneLabelSheetFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LanguageChangeWithSheetShown)->Iterations(10);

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
