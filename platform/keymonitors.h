#pragma once

#include "platform/keyevent.h"

#include <functional>

// Event monitors for key events: a local monitor sees the key events addressed to this
// application and may swallow them before any window gets them; a global monitor only watches
// the key events addressed to other applications.
class KeyMonitors
{
public:
    using Token = quint64;

    // Key events as monitors see them. A change of the held modifiers alone is an event of its
    // own here (flagsChanged), unlike in the taps.
    struct Event
    {
        enum class Type : quint32 { keyDown = 10, keyUp = 11, flagsChanged = 12 };

        Type type = Type::keyDown;
        quint16 keyCode = 0; // platform virtual key code, as in KeyEvent
        quint64 flags = 0; // KeyEvent::kFlag* masks
        bool autorepeat = false;

        friend bool operator==(const Event &, const Event &) = default;
    };

    // Returns true to swallow the event: no window of this application receives it.
    using LocalHandler = std::function<bool(const Event &event)>;
    using GlobalHandler = std::function<void(const Event &event)>;

    virtual ~KeyMonitors() = default;

    // Mask of event types: bit N for type N (key-down, key-up and flags-changed: 0x1C00).
    [[nodiscard]] static constexpr quint64 maskBit(Event::Type type) { return quint64(1) << quint32(type); }

    // Each returns 0 when the platform installs no monitor. Local monitors are asked in the
    // order they were added, until one swallows the event.
    virtual Token addLocalMonitor(quint64 eventMask, LocalHandler handler) = 0;
    virtual Token addGlobalMonitor(quint64 eventMask, GlobalHandler handler) = 0;
    // Its handler is never called again; an unknown token is ignored.
    virtual void removeMonitor(Token token) = 0;
};
