#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// Date texts of the clock and the calendar: a date in a fixed pattern in the interface locale,
// the days-to-holiday line and the weekday headers.
class DateTimeLocalizer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] static DateTimeLocalizer &shared();

    // `date` in local time formatted with the Unicode date pattern `pattern` ("MMM", "EEEE",
    // "yyyy年M月") in the locale of the interface language: the pattern fixes the order of the
    // fields, the locale their words. ("YYYY" would be the year of the week, not of the date.)
    Q_INVOKABLE QString format(const QDateTime &date, const QString &pattern, int revision = 0) const;
    // The text of "date.upcoming_holiday_format" filled with the day count and the name; the
    // Japanese text takes the name first, every other the count first.
    Q_INVOKABLE QString upcomingHolidayText(const QString &name, qint64 days, int revision = 0) const;
    // The text of "date.holiday_today" filled with the name.
    Q_INVOKABLE QString holidayTodayText(const QString &name, int revision = 0) const;
    // The seven short weekday headers, Sunday first, in the form of the stored language.
    Q_INVOKABLE QStringList weekdaySymbols(int revision = 0) const;
};
