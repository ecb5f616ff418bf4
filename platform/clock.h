#pragma once

#include <QDateTime>

// Wall-clock and monotonic time. Wall-clock times are seconds since 1 January 2001 00:00:00 UTC,
// the reference date of every stored timestamp.
class Clock
{
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double now() const = 0;
    // Seconds on a clock that never jumps; only differences mean anything.
    [[nodiscard]] virtual double monotonic() const = 0;
};

namespace ReferenceTime {
// Seconds from the Unix epoch to 1 January 2001 00:00:00 UTC.
inline constexpr double kUnixOffset = 978307200.0;

[[nodiscard]] QDateTime toDateTime(double referenceSeconds);
[[nodiscard]] double fromDateTime(const QDateTime &dateTime);

// The start of the local calendar day that contains `referenceSeconds`, moved by `dayOffset`
// days (calendar arithmetic in local time, so a DST change keeps midnight at midnight).
// Returns -inf or +inf when the day lies outside the range the calendar can represent.
[[nodiscard]] double startOfLocalDay(double referenceSeconds, qint64 dayOffset = 0);
} // namespace ReferenceTime
