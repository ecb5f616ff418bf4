// The add sheet under a real window system (Xvfb): what one key event costs the main thread,
// from its delivery to the frame that shows it, while a recording runs (the recorder names the
// combination, the form takes it, the recording card's chips are made anew) next to the same
// sheet without a recording, where the key is typed into the sheet's web address field (the
// field takes it and redraws). The recording may cost more only by its chips: nothing else of
// the sheet is rebuilt.

#include "benchrenderer.h"
#include "benchscene.h"
#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/keyevent.h"
#include "platform/sim/simkeymonitors.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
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

const QByteArray kEditorSheet = R"(
    import QtQuick
    import Tarnello
    Sheet {
        id: sheet
        required property ShortcutViewModel viewModel
        presented: true
        ShortcutEditView { viewModel: sheet.viewModel; isEditing: false }
    })";

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The drawn item named `name` below `root` (a layout's items have no QObject parent), or null.
QQuickItem *drawnItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = drawnItem(child, name))
            return found;
    }
    return nullptr;
}

// The platform, the form and the add sheet showing it with the website kind chosen.
struct Stage : BenchScene
{
    Stage()
    {
        viewModel = std::make_unique<ShortcutViewModel>();
        viewModel->setActionType(ShortcutViewModel::ActionType::website);
        viewModel->setNewShortcutKeys({QStringLiteral("Command"), QStringLiteral("K")});
        QQmlComponent component(&engine);
        component.setData(kEditorSheet, QUrl(QStringLiteral("qrc:/bench/EditorSheet.qml")));
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel.get())}});
        sheet.reset(qobject_cast<QQuickWindow *>(object));
        if (!sheet) {
            std::fprintf(stderr, "shortcuteditorbench: %s\n", qPrintable(component.errorString()));
            return;
        }
        waitForFrame();
        field = drawnItem(sheet->contentItem(), QStringLiteral("websiteUrlField"));
    }

    // Runs the event loop and the simulated queue until the sheet has drawn a new frame.
    bool waitForFrame()
    {
        bool swapped = false;
        const QMetaObject::Connection connection = QObject::connect(
            sheet.get(), &QQuickWindow::frameSwapped, sheet.get(), [&] { swapped = true; },
            Qt::QueuedConnection);
        QElapsedTimer timer;
        timer.start();
        while (!swapped && timer.elapsed() < 5000) {
            sim->simQueue().runUntilIdle();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QObject::disconnect(connection);
        return swapped;
    }

    std::unique_ptr<ShortcutViewModel> viewModel;
    std::unique_ptr<QQuickWindow> sheet;
    QQuickItem *field = nullptr;
};

std::unique_ptr<Stage> g_stage;

Stage &stage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

// Times `deliver` and the work up to the next frame, in main-thread CPU time.
template <class Deliver>
void keyToFrame(benchmark::State &state, Stage &s, Deliver deliver)
{
    int index = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        deliver(index++);
        const bool drawn = s.waitForFrame();
        state.SetIterationTime(threadSeconds() - start);
        if (!drawn) {
            state.SkipWithError("the key drew no frame");
            return;
        }
    }
}

void BM_KeyEventWhileRecording(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.sheet) {
        state.SkipWithError("no sheet");
        return;
    }
    s.viewModel->startRecording();
    s.waitForFrame();
    // Command with A, then with S, and so on: every key is a new combination.
    keyToFrame(state, s, [&](int index) {
        const quint16 code = index % 2 ? 1 : 0;
        s.sim->simKeyMonitors().injectLocal(
            {KeyMonitors::Event::Type::keyDown, code, KeyEvent::kFlagCommand, false});
        s.sim->simKeyMonitors().injectLocal(
            {KeyMonitors::Event::Type::keyUp, code, KeyEvent::kFlagCommand, false});
    });
    s.viewModel->stopRecording();
    s.waitForFrame();
}

void BM_KeyEventWithoutRecording(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.sheet || !s.field) {
        state.SkipWithError("no sheet or no address field");
        return;
    }
    s.sheet->requestActivate();
    s.field->forceActiveFocus();
    // A letter typed, then taken back: the field changes at every key and stays short.
    keyToFrame(state, s, [&](int index) {
        const bool erase = index % 2;
        const int key = erase ? Qt::Key_Backspace : Qt::Key_A;
        const QString text = erase ? QString() : QStringLiteral("a");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QGuiApplication::sendEvent(s.sheet.get(), &press);
        QGuiApplication::sendEvent(s.sheet.get(), &release);
    });
}

} // namespace

BENCHMARK(BM_KeyEventWhileRecording)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyEventWithoutRecording)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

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
