#include "platform/sim/simmainqueue.h"

#include <algorithm>

MainQueue::TimerId SimMainQueue::schedule(double deadline, double interval, Task task)
{
    const TimerId id = m_nextId++;
    m_tasks.emplace(std::make_pair(deadline, m_sequence++), Pending{id, interval, std::move(task)});
    return id;
}

void SimMainQueue::async(Task task)
{
    schedule(m_now, 0.0, std::move(task));
}

MainQueue::TimerId SimMainQueue::after(double seconds, Task task)
{
    return schedule(m_now + std::max(0.0, seconds), 0.0, std::move(task));
}

MainQueue::TimerId SimMainQueue::every(double seconds, Task task)
{
    // A zero interval would spin for ever in virtual time; a millisecond is the floor.
    const double interval = std::max(0.001, seconds);
    return schedule(m_now + interval, interval, std::move(task));
}

void SimMainQueue::cancel(TimerId id)
{
    std::erase_if(m_tasks, [id](const auto &entry) { return entry.second.id == id; });
}

bool SimMainQueue::runNext(double limit)
{
    if (m_tasks.empty() || m_tasks.begin()->first.first > limit)
        return false;
    auto node = m_tasks.extract(m_tasks.begin());
    m_now = std::max(m_now, node.key().first);
    Pending pending = std::move(node.mapped());
    if (pending.interval > 0.0) {
        // Re-arm before running, under the same id, so the task may cancel itself.
        m_tasks.emplace(std::make_pair(m_now + pending.interval, m_sequence++),
                        Pending{pending.id, pending.interval, pending.task});
    }
    pending.task();
    return true;
}

void SimMainQueue::advance(double seconds)
{
    const double target = m_now + std::max(0.0, seconds);
    while (runNext(target)) { }
    m_now = target;
}

void SimMainQueue::runUntilIdle()
{
    while (runNext(m_now)) { }
}
