#pragma once

#include "dashboard/lunardate.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The lunar months of a span of years as published by an observatory: every month's first day,
// number, leap flag and length. Days are Julian day numbers.
class LunarMonthTable
{
public:
    struct Month
    {
        qint64 firstDay = 0;
        int year = 0;
        int month = 0;
        bool isLeap = false;
        int days = 0;
    };

    // The shipped text form (see resources/calendar/lunar-months.txt). A table whose years do not
    // follow each other day after day, or with a length other than 29 or 30, is refused as a
    // whole; `error` then says where.
    [[nodiscard]] static std::optional<LunarMonthTable> parse(
        const QByteArray &text, QString *error = nullptr);

    [[nodiscard]] bool covers(qint64 julianDay) const
    {
        return !m_months.empty() && julianDay >= m_months.front().firstDay && julianDay < m_end;
    }
    // The lunar date of a day inside the span, else none.
    [[nodiscard]] std::optional<LunarDate> lunarDate(qint64 julianDay) const;
    [[nodiscard]] const std::vector<Month> &months() const { return m_months; }

private:
    std::vector<Month> m_months;
    qint64 m_end = 0; // the day after the last month
};
