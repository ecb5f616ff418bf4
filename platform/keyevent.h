#pragma once

#include <QtGlobal>

// One keyboard event as the taps see it. Key codes are the platform virtual key codes of the
// engine's tables (A is 0, S is 1, ...); flags use the modifier masks below.
struct KeyEvent
{
    // Event types; the two "disabled" notices reach a tap's callback with their own values.
    enum class Type : quint32 {
        keyDown = 10,
        keyUp = 11,
        tapDisabledByTimeout = 0xFFFFFFFE,
        tapDisabledByUserInput = 0xFFFFFFFF,
    };

    static constexpr quint64 kFlagShift = 0x20000;
    static constexpr quint64 kFlagControl = 0x40000;
    static constexpr quint64 kFlagOption = 0x80000;
    static constexpr quint64 kFlagCommand = 0x100000;

    Type type = Type::keyDown;
    quint16 keyCode = 0;
    quint64 flags = 0;
    bool autorepeat = false;
    // Which source produced the event: a keyboard, or 0 for events this process posted.
    qint64 sourceStateId = 0;
    // Set on events that this process posted itself (synthetic keys of system actions).
    bool synthetic = false;
    // Monotonic seconds when the event happened.
    double timestamp = 0;

    // Mask of event types a tap wants: bit N for type N (key-down and key-up: 0xC00).
    [[nodiscard]] static constexpr quint64 maskBit(Type type) { return quint64(1) << (quint32(type) & 63); }
};

inline bool operator==(const KeyEvent &a, const KeyEvent &b)
{
    return a.type == b.type && a.keyCode == b.keyCode && a.flags == b.flags && a.autorepeat == b.autorepeat
        && a.sourceStateId == b.sourceStateId && a.synthetic == b.synthetic;
}
