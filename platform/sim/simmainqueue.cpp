#include "platform/sim/simmainqueue.h"

#include <algorithm>
#include <cmath>

SimMainQueue::Nanoseconds SimMainQueue::toNanoseconds(double seconds)
{
    // Negative and NaN delays mean "now"; absurdly long ones are as good as never.
    if (!(seconds > 0))
        return 0;
    return Nanoseconds(std::llround(std::min(seconds, 1e9) * 1e9));
}

MainQueue::TimerId SimMainQueue::schedule(Nanoseconds deadline, Nanoseconds interval, Task task)
{
    const TimerId id = m_nextId++;
    m_tasks.emplace(std::make_pair(deadline, m_sequence++), Pending{id, interval, std::move(task)});
    return id;
}

void SimMainQueue::async(Task task) { schedule(m_now, 0, std::move(task)); }

MainQueue::TimerId SimMainQueue::after(double seconds, Task task)
{
    return schedule(m_now + toNanoseconds(seconds), 0, std::move(task));
}

MainQueue::TimerId SimMainQueue::every(double seconds, Task task)
{
    // A zero interval would spin for ever in virtual time; a millisecond is the floor.
    const Nanoseconds interval = std::max<Nanoseconds>(1'000'000, toNanoseconds(seconds));
    return schedule(m_now + interval, interval, std::move(task));
}

void SimMainQueue::cancel(TimerId id)
{
    std::erase_if(m_tasks, [id](const auto &entry) { return entry.second.id == id; });
}

bool SimMainQueue::runNext(Nanoseconds limit)
{
    if (m_tasks.empty() || m_tasks.begin()->first.first > limit)
        return false;
    auto node = m_tasks.extract(m_tasks.begin());
    m_now = std::max(m_now, node.key().first);
    Pending pending = std::move(node.mapped());
    if (pending.interval > 0) {
        // Re-arm before running, under the same id, so the task may cancel itself.
        m_tasks.emplace(std::make_pair(m_now + pending.interval, m_sequence++),
            Pending{pending.id, pending.interval, pending.task});
    }
    pending.task();
    return true;
}

void SimMainQueue::advance(double seconds)
{
    const Nanoseconds target = m_now + toNanoseconds(seconds);
    while (runNext(target)) { }
    m_now = target;
}

void SimMainQueue::runUntilIdle()
{
    while (runNext(m_now)) { }
}
