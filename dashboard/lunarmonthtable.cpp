#include "dashboard/lunarmonthtable.h"

#include <QList>
#include <QStringBuilder>

#include <algorithm>

namespace {

// The years a table line may name: those of the four-digit Gregorian dates the lines begin on.
// Bounded, so that the check that years follow each other cannot overflow.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// message.
bool fail(QString *error, int line, const QString &what)
{
    if (error)
        *error = QStringLiteral("line ") % QString::number(line) % QStringLiteral(": ") % what;
    return false;
}

// One year line: "1900 1900-01-31 8 0100101101101".
bool appendYear(
    const QList<QByteArray> &fields, int line, std::vector<LunarMonthTable::Month> &months, QString *error)
{
    if (fields.size() != 4)
        return fail(error, line, QStringLiteral("expected year, first day, leap month and lengths"));
    bool ok = false;
    const int year = fields[0].toInt(&ok);
    if (!ok || year < kFirstYear || year > kLastYear)
        return fail(error, line, QStringLiteral("bad year"));
    const QDate first = QDate::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
    if (!first.isValid())
        return fail(error, line, QStringLiteral("bad first day"));
    const int leap = fields[2].toInt(&ok);
    const QByteArray &lengths = fields[3];
    if (!ok || leap < 0 || leap > 12 || lengths.size() != (leap == 0 ? 12 : 13))
        return fail(error, line, QStringLiteral("leap month and number of months disagree"));
    if (!months.empty() && (year != months.back().year + 1))
        return fail(error, line, QStringLiteral("years are not consecutive"));
    qint64 day = first.toJulianDay();
    if (!months.empty() && day != months.back().firstDay + months.back().days)
        return fail(
            error, line, QStringLiteral("the year does not begin the day after the previous one ends"));
    int number = 0;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const char c = lengths.at(i);
        if (c != '0' && c != '1')
            return fail(error, line, QStringLiteral("a length is neither 0 nor 1"));
        // Months 1 to L fill places 0 to L - 1, so the leap month L stands at place L.
        const bool isLeap = leap != 0 && i == leap;
        if (!isLeap)
            ++number;
        const int days = c == '1' ? 30 : 29;
        months.push_back({day, year, number, isLeap, days});
        day += days;
    }
    return true;
}

} // namespace

std::optional<LunarMonthTable> LunarMonthTable::parse(const QByteArray &text, QString *error)
{
    LunarMonthTable table;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // simplified() folds runs of blanks into one space; without it split() would yield empty
        // fields and the count of four would fail. Line numbers start at 1 and include skipped
        // lines.
        if (!appendYear(line.simplified().split(' '), int(i + 1), table.m_months, error))
            return std::nullopt;
    }
    if (table.m_months.empty()) {
        fail(error, int(lines.size()), QStringLiteral("no months"));
        return std::nullopt;
    }
    table.m_end = table.m_months.back().firstDay + table.m_months.back().days;
    return table;
}

std::optional<LunarDate> LunarMonthTable::lunarDate(qint64 julianDay) const
{
    if (!covers(julianDay))
        return std::nullopt;
    // The last month that begins on or before the day.
    const auto after = std::upper_bound(m_months.begin(), m_months.end(), julianDay,
        [](qint64 day, const Month &month) { return day < month.firstDay; });
    // covers() has ensured that the first month begins on or before the day, so `after` is past
    // begin() and the step back is valid, also from end().
    const Month &month = *(after - 1);
    return LunarDate{month.year, month.month, int(julianDay - month.firstDay) + 1, month.isLeap, month.days};
}
