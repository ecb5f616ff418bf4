#pragma once

#include <QEventLoop>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

// Waits for the next frame of `window`; false when none comes within a few seconds.
inline bool waitForFrame(QQuickWindow *window)
{
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            swapped = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return swapped;
}
