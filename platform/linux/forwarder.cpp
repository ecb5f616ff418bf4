/*
 * Remaps key events on a worker thread: the events read from a node's descriptor pass through
 * m_table frame by frame and are written to that node's output, while the raw events are queued
 * for the thread of m_context. One mutex guards the nodes, the table and the queue; the worker
 * gives it up while it sleeps in poll(). Adding or removing a node writes to the eventfd, so that
 * poll() returns and the descriptor list is rebuilt. Each node remembers the code its held keys
 * went out as, so releases still match after a table change, a buffer overflow or a removal.
 */
#include "platform/linux/forwarder.h"

#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Most events taken in one read; what is left keeps the descriptor readable, so the next poll()
// returns at once.
constexpr std::size_t kBatch = 64;

// Bits count from the lowest of each byte: bit 30 is bit 6 of byte 3.
bool testBit(const unsigned char *bits, int bit) { return (bits[bit / 8] >> (bit % 8)) & 1; }

} // namespace

struct Forwarder::Node
{
    int node = -1;
    int fd = -1;
    // Identifies this entry alone, unlike `node` and `fd`, whose numbers can come back after a
    // removal.
    quint64 id = 0;
    std::unique_ptr<ForwarderOutput> output;
    Grab grab;
    double grabbedAt = 0;
    alignas(input_event) char buffer[kBatch * InputEventCodec::kEventSize];
    // Bytes of an incomplete event at the start of `buffer`, always fewer than one event.
    std::size_t carry = 0;
    Events incoming; // raw events of the current frame
    Events read; // every event of this read, for the main thread
    Events out;
    // For each source key held: the code its key-down went out as, plus one (0: not held).
    std::array<quint16, KEY_CNT> pressedAs{};
    // How many held source keys went out as each code.
    std::array<quint8, KEY_CNT> held{};
    bool dropping = false;
    bool failed = false;
};

Forwarder::Forwarder(Delivery delivery, Lost lost)
    : m_delivery(std::move(delivery))
    , m_lost(std::move(lost))
    , m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Started last, in the body, because run() uses the other members at once.
    m_thread = std::thread([this] { run(); });
}

Forwarder::~Forwarder()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Quitting lets go of every key still down on a mirror.
        while (!m_nodes.empty()) {
            std::unique_ptr<Node> node = std::move(m_nodes.back());
            m_nodes.pop_back();
            closeNode(std::move(node));
        }
    }
    wake();
    // The worker polls m_wakeFd, so it must have ended before that descriptor is closed.
    m_thread.join();
    ::close(m_wakeFd);
}

void Forwarder::wake()
{
    // The eventfd adds up what is written, so several wakes before the next read cost the worker
    // one round.
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void Forwarder::setTable(const ForwarderTable &table)
{
    // No wake is needed: the table is looked up at each key-down. Keys already held keep the code
    // recorded for them.
    const std::lock_guard lock(m_mutex);
    m_table = table;
}

// Takes over `fd`, which closeNode() closes. `grabbedAt` must be on the same clock as the event
// stamps, since the two are compared.
void Forwarder::addNode(
    int node, int fd, std::unique_ptr<ForwarderOutput> output, Grab grab, double grabbedAt)
{
    auto entry = std::make_unique<Node>();
    entry->node = node;
    entry->fd = fd;
    entry->output = std::move(output);
    entry->grab = std::move(grab);
    entry->grabbedAt = grabbedAt;
    entry->incoming.reserve(16);
    entry->read.reserve(kBatch);
    entry->out.reserve(16);
    {
        const std::lock_guard lock(m_mutex);
        entry->id = ++m_generation;
        m_nodes.push_back(std::move(entry));
    }
    wake();
}

// An unknown node is ignored. No loss is reported for a node removed here, and events already
// queued for it are still delivered.
void Forwarder::removeNode(int node)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto it
            = std::find_if(m_nodes.begin(), m_nodes.end(), [node](const auto &n) { return n->node == node; });
        if (it == m_nodes.end())
            return;
        std::unique_ptr<Node> entry = std::move(*it);
        m_nodes.erase(it);
        // The thread may be polling the descriptor; it looks nodes up by id after every wakeup,
        // so it never reads a closed or reused one.
        closeNode(std::move(entry));
    }
    wake();
}

bool Forwarder::hasNode(int node) const
{
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_nodes.cbegin(), m_nodes.cend(), [node](const auto &n) { return n->node == node; });
}

// With a grab at 12.5, an event stamped 12.4 is from before it and one stamped 12.5 is not; a
// stamp of 0 counts as no stamp.
bool Forwarder::queuedBeforeGrab(const input_event &event, double grabbedAt)
{
    const double stamped = InputEventCodec::seconds(event);
    return stamped > 0 && stamped < grabbedAt;
}

// Call with the lock held and the node already out of m_nodes. The releases go first, while the
// output still exists, and the grab is undone while the descriptor is open.
void Forwarder::closeNode(std::unique_ptr<Node> node)
{
    releaseAll(*node);
    if (node->grab)
        node->grab(node->fd, false);
    ::close(node->fd);
}

void Forwarder::run()
{
    // Parallel lists: ids[i] belongs to fds[i], and entry 0 is the wake descriptor.
    std::vector<pollfd> fds;
    std::vector<quint64> ids;
    for (;;) {
        fds.assign(1, pollfd{m_wakeFd, POLLIN, 0});
        ids.assign(1, 0);
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            for (const auto &node : m_nodes) {
                fds.push_back(pollfd{node->fd, POLLIN, 0});
                ids.push_back(node->id);
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
        }
        const std::lock_guard lock(m_mutex);
        for (std::size_t i = 1; i < fds.size(); ++i) {
            // Hang-ups and errors count too; the read in readNode() then tells whether the node is
            // finished.
            if (!fds[i].revents)
                continue;
            const auto it = std::find_if(
                m_nodes.begin(), m_nodes.end(), [id = ids[i]](const auto &n) { return n->id == id; });
            if (it == m_nodes.end())
                continue;
            if (readNode(**it))
                continue;
            // Unplugged (ENODEV), dying (EIO), end of a pipe, or a mirror that failed.
            std::unique_ptr<Node> gone = std::move(*it);
            m_nodes.erase(it);
            const int node = gone->node;
            closeNode(std::move(gone));
            deliver(node, {}, true);
        }
    }
}

bool Forwarder::readNode(Node &node)
{
    // The carry is shorter than one event, so the requested size is never zero and a result of 0
    // means the end of input.
    const ssize_t n = ::read(node.fd, node.buffer + node.carry, sizeof node.buffer - node.carry);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    if (n <= 0)
        return false;
    const std::size_t bytes = node.carry + std::size_t(n);
    const std::size_t whole = bytes / InputEventCodec::kEventSize;
    const auto *events = reinterpret_cast<const input_event *>(node.buffer);
    node.read.clear();
    for (std::size_t i = 0; i < whole; ++i) {
        const input_event &event = events[i];
        node.read.push_back(event);
        if (event.type == EV_SYN && event.code == SYN_DROPPED) {
            // Our buffer overflowed: the rest of this frame is lost and keys may have changed.
            node.dropping = true;
            node.incoming.clear();
        } else if (event.type == EV_SYN && event.code == SYN_REPORT) {
            if (node.dropping) {
                node.dropping = false;
                node.incoming.clear();
                if (!resyncReleases(node))
                    node.failed = true;
            } else {
                node.incoming.push_back(event);
                finishFrame(node);
            }
        } else if (!node.dropping) {
            node.incoming.push_back(event);
        }
        if (node.failed)
            break;
    }
    // With 24-byte events, 60 bytes hold two whole events and carry 12; moving those to the front
    // lets the next read complete the event and keeps it aligned.
    node.carry = bytes - whole * InputEventCodec::kEventSize;
    if (node.carry)
        std::memmove(node.buffer, node.buffer + whole * InputEventCodec::kEventSize, node.carry);
    // Also done after a failed write, so the events reach the main thread before the loss that
    // run() queues next.
    if (!node.read.empty())
        deliver(node.node, node.read, false);
    return !node.failed;
}

void Forwarder::finishFrame(Node &node)
{
    // The frame is judged by its first event, which exists because readNode() has just appended
    // the report.
    if (queuedBeforeGrab(node.incoming.front(), node.grabbedAt)) {
        // The desktop had it from the keyboard itself.
        node.incoming.clear();
        return;
    }
    node.out.clear();
    for (const input_event &event : node.incoming) {
        // Also keeps codes outside the arrays from being used as an index.
        if (event.type != EV_KEY || event.code >= KEY_CNT || event.value < 0 || event.value > 2) {
            node.out.push_back(event);
            continue;
        }
        // Example: A and S both map to D. A down sets held[D] to 1 and sends D down; S down makes
        // it 2 and sends nothing. A up leaves 1, still silent, and S up reaches 0 and sends D up.
        quint16 &as = node.pressedAs[event.code];
        input_event out = event;
        if (event.value == 1 && !as) {
            // A table entry of 0 leaves the key as it is. Mapped codes must be below KEY_CNT, as
            // they index `held`.
            const quint16 mapped = m_table[event.code];
            out.code = mapped ? mapped : event.code;
            as = out.code + 1;
            // Another held key already holds this code down on the mirror.
            if (node.held[out.code]++ > 0)
                continue;
        } else if (event.value == 0 && as) {
            // The recorded code, not the table's current one, or a table changed during the press
            // would leave the old code down.
            out.code = as - 1;
            as = 0;
            if (--node.held[out.code] > 0)
                continue;
        } else if (as) {
            // Repeats follow the code of their press. A release or repeat with no recorded press
            // falls through unchanged.
            out.code = as - 1;
        }
        node.out.push_back(out);
    }
    node.incoming.clear();
    if (node.out.size() <= 1)
        return; // only the report is left
    m_writes.fetch_add(1, std::memory_order_relaxed);
    if (!node.output->write(node.out.data(), node.out.size()))
        node.failed = true;
}

// Works from `held`, so a code that several keys share is released once. The records are cleared
// even when nothing can be written.
void Forwarder::releaseAll(Node &node)
{
    node.out.clear();
    for (int code = 0; code < KEY_CNT; ++code) {
        if (node.held[std::size_t(code)])
            node.out.push_back(InputEventCodec::key(quint16(code), 0));
    }
    node.pressedAs.fill(0);
    node.held.fill(0);
    if (node.out.empty() || node.failed)
        return;
    node.out.push_back(InputEventCodec::report());
    m_writes.fetch_add(1, std::memory_order_relaxed);
    node.output->write(node.out.data(), node.out.size());
}

bool Forwarder::resyncReleases(Node &node)
{
    unsigned char keys[KEY_CNT / 8 + 1] = {};
    if (ioctl(node.fd, EVIOCGKEY(sizeof keys), keys) < 0)
        return true; // not a device (a pipe): keep what we know
    // Keys let go during the gap go up on the mirror; keys pressed in it are not replayed.
    node.out.clear();
    // Compares the recorded presses with the key state the kernel reports now; a code shared with
    // a key that is still down stays down.
    for (int code = 0; code < KEY_CNT; ++code) {
        quint16 &as = node.pressedAs[std::size_t(code)];
        if (!as || testBit(keys, code))
            continue;
        const quint16 out = as - 1;
        as = 0;
        if (--node.held[out] == 0)
            node.out.push_back(InputEventCodec::key(out, 0));
    }
    if (node.out.empty())
        return true;
    node.out.push_back(InputEventCodec::report());
    m_writes.fetch_add(1, std::memory_order_relaxed);
    return node.output->write(node.out.data(), node.out.size());
}

void Forwarder::deliver(int node, Events events, bool lost)
{
    // Called with the lock held. One queued call drains everything that piles up meanwhile.
    const bool first = m_deliveries.empty();
    // A queue that is not empty already has a drainDeliveries() call on its way, which will take
    // this entry too.
    m_deliveries.emplace_back(node, std::move(events), lost);
    if (first)
        QMetaObject::invokeMethod(
            &m_context, [this] { drainDeliveries(); }, Qt::QueuedConnection);
}

void Forwarder::drainDeliveries()
{
    std::deque<std::tuple<int, Events, bool>> batch;
    {
        const std::lock_guard lock(m_mutex);
        // Swapped out so that the handlers run without the lock and may call addNode() or
        // removeNode() themselves; entries keep their order, a node's last events before its loss.
        batch.swap(m_deliveries);
    }
    for (auto &[node, events, lost] : batch) {
        if (lost) {
            if (m_lost)
                m_lost(node);
        } else if (m_delivery) {
            m_delivery(node, events);
        }
    }
}
