#pragma once

#include "platform/keyevent.h"
#include "platform/linux/tapchaincodec.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class Console;
class QTimer;
struct libevdev;
struct libevdev_uinput;

// What one posted key means on this desktop: the system gestures get their Linux form (show
// desktop Super+D, the overview a tap of Super, lock screen the session lock, screenshot Print,
// screen recording Ctrl+Shift+Alt+R, brightness keys); any other key goes out as itself.
struct KeyPost
{
    enum class Kind { keys, lockScreen, unmapped };
    Kind kind = Kind::unmapped;
    quint16 key = 0; // evdev code
    // Evdev codes pressed before the key, in this order, and released after it in reverse.
    std::vector<quint16> modifiers;
};

[[nodiscard]] KeyPost keyPostFor(quint16 virtualKey, quint64 flags);

// Our own keyboard device: synthetic keys go out through /dev/uinput, each key event as one
// write() of its whole batch (modifiers, key, report). The taps never read it back.
class UinputKeyboard
{
public:
    // The device is made on `uinputPath` at the first post.
    UinputKeyboard(Console &console, QString uinputPath);
    // Writes to `sinkFd`, which the caller keeps and closes; no device is made (tests, benchmarks).
    UinputKeyboard(Console &console, int sinkFd);
    ~UinputKeyboard();
    UinputKeyboard(const UinputKeyboard &) = delete;
    UinputKeyboard &operator=(const UinputKeyboard &) = delete;

    // Sends `post` down or up. Modifiers already down in the session (`heldFlags`) or on this
    // device are not pressed again, and a key-up releases only what its key-down pressed.
    void post(KeyEvent::Type type, quint16 virtualKey, const KeyPost &post, quint64 heldFlags);

    // write() calls made so far.
    [[nodiscard]] quint64 writes() const { return m_writes; }
    // The event node of our device ("/dev/input/event12"), empty while there is none.
    [[nodiscard]] QString devnode() const;

private:
    struct Pressed
    {
        quint16 key;
        std::vector<quint16> modifiers;
    };

    bool ensureDevice();
    void destroyDevice();
    void send(std::vector<input_event> batch);
    void flushPending();
    bool writeBatch(const std::vector<input_event> &batch);
    [[nodiscard]] quint64 ownModifierFlags() const;

    Console &m_console;
    QString m_uinputPath;
    int m_sinkFd = -1;
    libevdev *m_evdev = nullptr;
    libevdev_uinput *m_uinput = nullptr;
    bool m_reported = false;
    QHash<quint16, Pressed> m_pressed; // by virtual key
    std::deque<std::vector<input_event>> m_pending;
    std::unique_ptr<QTimer> m_settle;
    quint64 m_writes = 0;
};
