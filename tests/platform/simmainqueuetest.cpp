/*
 * Drives SimMainQueue by hand: tasks are queued with a delay, without one or as repeating timers,
 * and run only when the test calls runUntilIdle() or advance(). Time is virtual, so the expected
 * orders and times are exact and no test waits.
 */
#include "platform/sim/simmainqueue.h"

#include <QTest>

class SimMainQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void runsByDeadlineThenQueueOrder()
    {
        SimMainQueue queue;
        QStringList order;
        auto log = [&order](const char *name) {
            return [&order, name] { order.append(QString::fromLatin1(name)); };
        };
        // Queued out of deadline order on purpose; b and c share a deadline, so the order of
        // queueing must decide between them.
        queue.after(0.5, log("b"));
        queue.async(log("a1"));
        queue.after(0.5, log("c"));
        queue.async(log("a2"));
        queue.after(0.2, log("early"));
        queue.runUntilIdle();
        QCOMPARE(order, QStringList({QStringLiteral("a1"), QStringLiteral("a2")}));
        // This passes the deadline at 0.2 but not the one at 0.5. The next 0.01 just reaches it,
        // which is enough to run b and c.
        queue.advance(0.49);
        QCOMPARE(order.last(), QStringLiteral("early"));
        queue.advance(0.01);
        QCOMPARE(order,
            QStringList({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("early"),
                QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(queue.now(), 0.5);
    }

    void tasksQueuedWhileRunningRunInTheSameAdvance()
    {
        SimMainQueue queue;
        QList<double> times;
        // The clock stands at a task's own deadline while it runs, not at the end of the advance.
        // The inner delay therefore counts from 1.0 and ends at 1.5, still inside the 2.0
        // advanced.
        queue.after(1.0, [&] {
            times.append(queue.now());
            queue.async([&] { times.append(queue.now()); });
            queue.after(0.5, [&] { times.append(queue.now()); });
        });
        queue.advance(2.0);
        QCOMPARE(times, QList<double>({1.0, 1.0, 1.5}));
        QCOMPARE(queue.pendingCount(), std::size_t(0));
    }

    void repeatingTimerUntilCancelled()
    {
        SimMainQueue queue;
        int runs = 0;
        MainQueue::TimerId id = 0;
        // The callback reads id through a reference when it cancels itself, by which time every()
        // has returned and set it.
        id = queue.every(5.0, [&] {
            if (++runs == 3)
                queue.cancel(id);
        });
        queue.advance(4.9);
        QCOMPARE(runs, 0);
        // Runs fall at 5, 10 and 15. The clock goes on to 104.9, room for 20 runs, so the count of
        // 3 proves that the cancel held.
        queue.advance(100.0);
        QCOMPARE(runs, 3);

        int other = 0;
        const MainQueue::TimerId pending = queue.after(1.0, [&] { ++other; });
        queue.cancel(pending);
        queue.advance(2.0);
        QCOMPARE(other, 0);
    }
};

QTEST_GUILESS_MAIN(SimMainQueueTest)
#include "simmainqueuetest.moc"
