#pragma once

#include <QtGlobal>

// ICU's time (milliseconds since 1970-01-01 00:00 GMT) of midnight GMT on a civil day given as
// its Julian day number. The dashboard hands ICU civil days and wall-clock times this way, with
// its calendars and formatters set to GMT, so that Qt alone decides the local day.
[[nodiscard]] inline double icuMidnightGmt(qint64 julianDay)
{
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    constexpr double kMillisecondsPerDay = 86400000.0;
    return double(julianDay - kUnixEpochJulianDay) * kMillisecondsPerDay;
}
