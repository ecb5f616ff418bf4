#pragma once

#include "platform/linux/tapchaincodec.h"

#include <QtGlobal>

#include <bitset>
#include <functional>
#include <memory>
#include <span>

class QSocketNotifier;

// Reads one keyboard's event node on the main thread, without grabbing it: every wakeup takes
// all queued events with one read() straight into its records, keeps the keyboard's held keys
// and hands out key changes.
class KeyboardReader
{
public:
    // A key went down (1), up (0) or repeated (2); the reader's own state already has it.
    using KeyHandler
        = std::function<void(KeyboardReader &reader, quint16 code, qint32 value, double seconds)>;
    // The node failed or reached its end: the owner closes the reader and forgets it.
    using FailureHandler = std::function<void(KeyboardReader &reader)>;

    static constexpr std::size_t kBatch = 64;

    // Takes over `fd` (an open, non-blocking event node, or a pipe in tests).
    KeyboardReader(int fd, int node, qint64 sourceId, KeyHandler onKey, FailureHandler onFailure);
    ~KeyboardReader();
    KeyboardReader(const KeyboardReader &) = delete;
    KeyboardReader &operator=(const KeyboardReader &) = delete;

    // Takes the keys held and the Caps Lock light from the device itself; false on a pipe.
    bool syncFromDevice();
    // One read() of everything queued (up to kBatch events), then its keys in order.
    void readAvailable();
    // Closes the node; safe from inside the reader's own key handler.
    void close();
    // While another reads the node (the forwarder of a grabbed keyboard), the reader stops
    // reading and takes that reader's events through feed() instead.
    void setHandedOver(bool handedOver);
    [[nodiscard]] bool isHandedOver() const { return m_handedOver; }
    void feed(std::span<const input_event> events);
    // Whether any key, a modifier included, is down on this keyboard.
    [[nodiscard]] bool anyKeyHeld() const { return m_down.any(); }

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] int fd() const { return m_fd; }
    [[nodiscard]] int node() const { return m_node; }
    [[nodiscard]] qint64 sourceId() const { return m_sourceId; }
    // The modifier flags of the keys held on this keyboard.
    [[nodiscard]] quint64 modifierFlags() const { return m_modifierFlags; }
    [[nodiscard]] bool capsLock() const { return m_capsLock; }
    [[nodiscard]] quint64 reads() const { return m_reads; }

private:
    void handle(const input_event &event);
    // The event's own time, or for an event that carries none (a pipe's) the moment its batch
    // was taken, read from the clock at most once a batch.
    double timeOf(const input_event &event);
    void setKey(quint16 code, bool down);
    bool resync(bool deliverReleases);

    int m_fd;
    int m_node;
    qint64 m_sourceId;
    KeyHandler m_onKey;
    FailureHandler m_onFailure;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // The kernel hands out whole records; a pipe may split one, whose first bytes (m_carry of
    // them) then wait at the start for the rest.
    input_event m_records[kBatch];
    std::size_t m_carry = 0;
    double m_batchTime = 0;
    std::bitset<KEY_CNT> m_down;
    quint64 m_modifierFlags = 0;
    bool m_capsLock = false;
    bool m_dropping = false;
    bool m_handedOver = false;
    quint64 m_reads = 0;
};
