#pragma once

#include "platform/linux/tapchaincodec.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Where a grabbed keyboard's frames go: its mirror uinput device, or a pipe in tests.
class ForwarderOutput
{
public:
    virtual ~ForwarderOutput() = default;
    // Writes one whole frame with one write(); false when the device has failed.
    virtual bool write(const input_event *events, std::size_t count) = 0;
};

// Writes frames to a descriptor the caller keeps and closes (a pipe in tests and benchmarks).
class FdForwarderOutput : public ForwarderOutput
{
public:
    explicit FdForwarderOutput(int fd)
        : m_fd(fd)
    { }
    bool write(const input_event *events, std::size_t count) override;

private:
    int m_fd;
};

// A uinput device that mirrors the keyboard behind `sourceFd` (its name, ids and keys, plus
// `extraKeys`), which the tap chain never reads as a keyboard; none when it cannot be made.
[[nodiscard]] std::unique_ptr<ForwarderOutput> makeUinputMirror(
    int sourceFd, const QString &uinputPath, const std::vector<quint16> &extraKeys);

// Evdev code to evdev code; 0 means the key goes out as itself.
using ForwarderTable = std::array<quint16, KEY_CNT>;

// Reads the grabbed keyboards' event nodes on a thread of its own and writes each frame
// (the events up to a report) to the keyboard's mirror at once, with the key codes of the table
// replaced. It never waits for the main thread, so a busy main thread does not hold typing up;
// the main thread gets the incoming events afterwards, for the taps.
//
// A key goes up as whatever its key-down went out as, so a table change or a release never
// leaves a key down on the mirror. Leaving (removeNode, unplugging, a failing mirror, the
// destructor) lets go of every key the mirror holds.
class Forwarder
{
public:
    using Events = std::vector<input_event>;
    // On the main thread: the events read from `node`, in order, after their frames went out.
    using Delivery = std::function<void(int node, const Events &events)>;
    // On the main thread: `node` has been given up (its device went away or its mirror failed).
    using Lost = std::function<void(int node)>;
    // Takes or lets go of the exclusive grab of an event node; 0 on success.
    using Grab = std::function<int(int fd, bool grab)>;

    Forwarder(Delivery delivery, Lost lost);
    ~Forwarder();
    Forwarder(const Forwarder &) = delete;
    Forwarder &operator=(const Forwarder &) = delete;

    void setTable(const ForwarderTable &table);
    // Takes over `fd`, already grabbed; frames stamped before `grabbedAt` (monotonic seconds)
    // reached the desktop before the grab and are not written again.
    void addNode(int node, int fd, std::unique_ptr<ForwarderOutput> output, Grab grab, double grabbedAt);
    // Lets go of the node's keys, ungrabs and closes it; returns once done.
    void removeNode(int node);
    [[nodiscard]] bool hasNode(int node) const;
    // Whether an event read from a node grabbed at `grabbedAt` was queued before the grab: every
    // reader of the node had it then, the desktop included, so it is not written again. The
    // kernel stamps a whole frame with one time; an event without a time counts as after.
    [[nodiscard]] static bool queuedBeforeGrab(const input_event &event, double grabbedAt);

    // write() calls and frames so far (a frame is one write).
    [[nodiscard]] quint64 writes() const { return m_writes.load(std::memory_order_relaxed); }

private:
    struct Node;

    void run();
    void wake();
    bool readNode(Node &node);
    void finishFrame(Node &node);
    void releaseAll(Node &node);
    bool resyncReleases(Node &node);
    void closeNode(std::unique_ptr<Node> node);
    void deliver(int node, Events events, bool lost);
    void drainDeliveries();

    Delivery m_delivery;
    Lost m_lost;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Node>> m_nodes;
    ForwarderTable m_table{};
    quint64 m_generation = 0;
    bool m_stopping = false;
    int m_wakeFd = -1;
    std::deque<std::tuple<int, Events, bool>> m_deliveries;
    std::atomic<quint64> m_writes{0};
    QObject m_context;
    std::thread m_thread;
};
