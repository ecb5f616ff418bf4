#pragma once

#include "platform/mainqueue.h"

#include <map>
#include <utility>

// A main queue on virtual time: nothing runs until the test lets time pass. Tasks run in
// deadline order, and in queue order for equal deadlines.
class SimMainQueue : public MainQueue
{
public:
    void async(Task task) override;
    TimerId after(double seconds, Task task) override;
    TimerId every(double seconds, Task task) override;
    void cancel(TimerId id) override;

    // Virtual seconds since the queue was made.
    [[nodiscard]] double now() const { return m_now; }
    // Runs every task due by now + seconds, moving the virtual time to each task's deadline.
    void advance(double seconds);
    // Runs the tasks due now, including those they queue for now, without moving time.
    void runUntilIdle();
    [[nodiscard]] std::size_t pendingCount() const { return m_tasks.size(); }

private:
    struct Pending
    {
        TimerId id;
        double interval; // 0 for one-shot tasks
        Task task;
    };
    TimerId schedule(double deadline, double interval, Task task);
    bool runNext(double limit);

    // Keyed by (deadline, sequence): equal deadlines keep their queue order.
    std::map<std::pair<double, quint64>, Pending> m_tasks;
    quint64 m_sequence = 0;
    TimerId m_nextId = 1;
    double m_now = 0.0;
};
