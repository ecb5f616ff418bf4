#pragma once

#include <QtGlobal>

#include <optional>
#include <span>

// Translation between the kernel's evdev KEY_* codes and the platform virtual key codes that the
// rest of the system stores and names (A is 0, S is 1, ...), and the flag each modifier key adds.
namespace EvdevKeyMap {

// Flags for Caps Lock (the lock being on) and for a held Fn key, beside KeyEvent's four
// modifier masks.
inline constexpr quint64 kFlagCapsLock = 0x10000;
inline constexpr quint64 kFlagFunction = 0x800000;

// The virtual key code of an evdev key, or no value for keys the system has no code for.
[[nodiscard]] std::optional<quint16> toVirtual(quint16 evdevCode);
// The evdev key that a virtual key code goes out as, or no value.
[[nodiscard]] std::optional<quint16> toEvdev(quint16 virtualCode);

// The modifier flag a held key contributes (Command, Shift, Option, Control, Function), or 0.
[[nodiscard]] quint64 modifierFlag(quint16 evdevCode);
// Keys that only ever reach the taps as flags: the modifiers, Fn and Caps Lock.
[[nodiscard]] bool isFlagKey(quint16 evdevCode);
// The evdev codes of the held-modifier keys, left and right (Caps Lock is a lock, not held).
[[nodiscard]] std::span<const quint16> modifierKeys();

} // namespace EvdevKeyMap
