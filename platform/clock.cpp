#include "platform/clock.h"

#include <cmath>
#include <limits>

namespace ReferenceTime {

QDateTime toDateTime(double referenceSeconds)
{
    const double ms = std::floor((referenceSeconds + kUnixOffset) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

double fromDateTime(const QDateTime &dateTime)
{
    return double(dateTime.toMSecsSinceEpoch()) / 1000.0 - kUnixOffset;
}

double startOfLocalDay(double referenceSeconds, qint64 dayOffset)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // QDate covers far more than a year of +-2^31 days would need; beyond about
    // a million years either way there is nothing to compare against anyway.
    constexpr qint64 kLimit = 400'000'000;
    if (!std::isfinite(referenceSeconds))
        return referenceSeconds;
    if (dayOffset > kLimit)
        return inf;
    if (dayOffset < -kLimit)
        return -inf;
    const QDate today = toDateTime(referenceSeconds).toLocalTime().date();
    const QDate day = today.addDays(dayOffset);
    if (!day.isValid())
        return dayOffset < 0 ? -inf : inf;
    const QDateTime start = day.startOfDay(Qt::LocalTime);
    if (!start.isValid())
        return dayOffset < 0 ? -inf : inf;
    return fromDateTime(start);
}

} // namespace ReferenceTime
