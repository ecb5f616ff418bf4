#pragma once

#include "platform/alerts.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QQmlEngine;
class QWindow;

// Alerts as modal QML windows, one at a time: an alert asked for while another is shown waits
// in line. No event loop runs inside another's (an X event for a window that the inner loop
// destroyed would reach the outer one), and timers, taps and D-Bus replies are served by the
// program's own loop while the user reads.
class QmlAlerts : public Alerts
{
public:
    QmlAlerts();
    ~QmlAlerts() override;

    void show(const Alert &alert, Answer answer) override;

    // The alert on screen, if any; for tests.
    [[nodiscard]] QWindow *currentWindow() const;

private:
    struct Pending
    {
        Alert alert;
        Answer answer;
    };
    void showNext();
    void finish(int index);

    std::unique_ptr<QQmlEngine> m_engine; // made at the first alert
    std::deque<Pending> m_waiting;
    QPointer<QObject> m_window; // the alert on screen
    QPointer<QWindow> m_owner; // the window it is shown over
    Pending m_current;
    bool m_showing = false;
    QObject m_context; // answers are delivered through its queue, and dropped with it
};
