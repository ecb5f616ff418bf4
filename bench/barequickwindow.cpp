// The yardstick for the program's window: a bare Qt Quick Controls window with one label whose
// text is set to the time each second. Like the program under TARNELLO_BENCH_FIRST_FRAME it
// prints "first frame" when its window has drawn for the first time, and it draws with the
// renderer the program takes on this machine.

#include "kit/renderchoice.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    RenderChoice::applyForThisMachine();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "import QtQuick.Controls\n"
                    "ApplicationWindow {\n"
                    "    visible: true; width: 720; height: 860\n"
                    "    Label { id: clock; text: new Date().toTimeString() }\n"
                    "    Timer { interval: 1000; repeat: true; running: true\n"
                    "            onTriggered: clock.text = new Date().toTimeString() }\n"
                    "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::printf("first frame\n");
            std::fflush(stdout);
        },
        Qt::SingleShotConnection);
    return app.exec();
}
