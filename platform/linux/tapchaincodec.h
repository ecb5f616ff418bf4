#pragma once

#include <QByteArray>

#include <linux/input.h>

#include <span>
#include <vector>

// The kernel's input_event records as bytes: what keyboard nodes hand us and what our uinput
// keyboard takes, also how tests and benchmarks feed pipes.
namespace InputEventCodec {

inline constexpr std::size_t kEventSize = sizeof(input_event);

[[nodiscard]] input_event make(quint16 type, quint16 code, qint32 value, double seconds = 0);
[[nodiscard]] inline input_event key(quint16 code, qint32 value, double seconds = 0)
{
    return make(EV_KEY, code, value, seconds);
}
[[nodiscard]] inline input_event report(double seconds = 0) { return make(EV_SYN, SYN_REPORT, 0, seconds); }

[[nodiscard]] QByteArray encode(std::span<const input_event> events);
// Appends every whole event in `bytes` to `out`; returns how many bytes that used (the rest is
// the start of an event still to come).
std::size_t decode(std::span<const char> bytes, std::vector<input_event> &out);

// The event's time in seconds; 0 when the event carries none.
[[nodiscard]] double seconds(const input_event &event);

} // namespace InputEventCodec
