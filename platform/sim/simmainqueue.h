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
    [[nodiscard]] double now() const { return double(m_now) / 1e9; }
    // Runs every task due by now + seconds, moving the virtual time to each task's deadline.
    void advance(double seconds);
    // Runs the tasks due now, including those they queue for now, without moving time.
    void runUntilIdle();
    [[nodiscard]] std::size_t pendingCount() const { return m_tasks.size(); }

private:
    struct Pending
    {
        TimerId id;
        qint64 interval; // nanoseconds; 0 for one-shot tasks
        Task task;
    };
    // Time is kept in whole nanoseconds, so that 0.009 s and then 0.001 s reach a deadline
    // 0.01 s away exactly, as a test would expect.
    using Nanoseconds = qint64;
    static Nanoseconds toNanoseconds(double seconds);
    TimerId schedule(Nanoseconds deadline, Nanoseconds interval, Task task);
    bool runNext(Nanoseconds limit);

    // Keyed by (deadline, sequence): equal deadlines keep their queue order.
    std::map<std::pair<Nanoseconds, quint64>, Pending> m_tasks;
    quint64 m_sequence = 0;
    TimerId m_nextId = 1;
    Nanoseconds m_now = 0;
};
