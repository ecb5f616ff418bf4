/*
 * Keeps delayed work as timers in a table keyed by id. One-shot and repeating requests share one
 * start routine, and a one-shot drops its own entry before its task runs.
 */
#include "platform/linux/qtmainqueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <cmath>

QtMainQueue::QtMainQueue() = default;

QtMainQueue::~QtMainQueue() { qDeleteAll(m_timers); }

void QtMainQueue::async(Task task)
{
    // A queued call on an object of the main thread: posted events keep their order.
    QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
}

MainQueue::TimerId QtMainQueue::start(double seconds, bool repeating, Task task)
{
    const TimerId id = m_nextId++;
    auto *timer = new QTimer(&m_context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    // Rounded up so a short delay is not cut to nothing: 0.0004 s gives 1 ms. Negative delays
    // become 0.
    const double ms = std::ceil(std::max(0.0, seconds) * 1000.0);
    timer->setInterval(int(std::min(ms, double(std::numeric_limits<int>::max()))));
    m_timers.insert(id, timer);
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, id, repeating, task = std::move(task)] {
        if (!repeating)
            cancel(id); // forget it first: the task may schedule more work
        task();
    });
    timer->start();
    return id;
}

MainQueue::TimerId QtMainQueue::after(double seconds, Task task)
{
    return start(seconds, false, std::move(task));
}

MainQueue::TimerId QtMainQueue::every(double seconds, Task task)
{
    return start(std::max(seconds, 0.001), true, std::move(task));
}

void QtMainQueue::cancel(TimerId id)
{
    // An unknown id, or that of a one-shot already fired, finds nothing. Deletion is deferred
    // because the call may come from this timer's own timeout.
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}
