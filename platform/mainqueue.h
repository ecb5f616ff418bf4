#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// The main thread's queue. Tasks with equal deadlines run in the order they were queued.
class MainQueue
{
public:
    using Task = std::function<void()>;
    using TimerId = quint64;

    virtual ~MainQueue() = default;

    // Runs the task on a later turn of the main loop, never inside the caller.
    virtual void async(Task task) = 0;
    // Runs the task once, `seconds` from now.
    virtual TimerId after(double seconds, Task task) = 0;
    // Runs the task every `seconds` until cancelled; the first run is one interval from now.
    virtual TimerId every(double seconds, Task task) = 0;
    virtual void cancel(TimerId id) = 0;
};

// Queued work that runs only while its owner still exists: the owner keeps `alive` for its
// lifetime, the task holds it weakly, so a task that outlives its owner does nothing.
template <class Owner>
[[nodiscard]] MainQueue::Task whileAlive(
    Owner &owner, const std::shared_ptr<bool> &alive, std::function<void(Owner &)> task)
{
    return [&owner, weak = std::weak_ptr<bool>(alive), task = std::move(task)] {
        if (weak.lock())
            task(owner);
    };
}
