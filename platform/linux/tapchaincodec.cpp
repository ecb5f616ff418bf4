/*
 * Converts between input_event records and raw bytes by copying memory, and between the kernel's
 * split seconds and microseconds and one double. decode() accepts input cut at any byte and
 * reports what it used, so a reader can carry the rest over.
 */
#include "platform/linux/tapchaincodec.h"

#include <cmath>
#include <cstring>

namespace InputEventCodec {

input_event make(quint16 type, quint16 code, qint32 value, double seconds)
{
    input_event event{};
    // floor() keeps the microseconds from going negative; 2.25 becomes 2 s and 250000 µs.
    const double whole = std::floor(seconds);
    event.input_event_sec = decltype(event.input_event_sec)(whole);
    event.input_event_usec = decltype(event.input_event_usec)(std::lround((seconds - whole) * 1e6));
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

QByteArray encode(std::span<const input_event> events)
{
    QByteArray bytes(qsizetype(events.size() * kEventSize), Qt::Uninitialized);
    if (!events.empty())
        std::memcpy(bytes.data(), events.data(), events.size() * kEventSize);
    return bytes;
}

std::size_t decode(std::span<const char> bytes, std::vector<input_event> &out)
{
    // With 24-byte events, 60 bytes append two events and return 48.
    const std::size_t whole = bytes.size() / kEventSize;
    const std::size_t first = out.size();
    out.resize(first + whole);
    if (whole)
        std::memcpy(static_cast<void *>(out.data() + first), bytes.data(), whole * kEventSize);
    return whole * kEventSize;
}

double seconds(const input_event &event)
{
    return double(event.input_event_sec) + double(event.input_event_usec) / 1e6;
}

} // namespace InputEventCodec
