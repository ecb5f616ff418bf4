#pragma once

#include "dashboard/lunardate.h"
#include "dashboard/lunarmonthtable.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <unicode/uversion.h>
#include <vector>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// A traditional festival of the lunar calendar: its lunar month and day and its text key.
struct LunarFestival
{
    int month;
    int day;
    QStringView key;
};

// The nine lunar festivals, in the order they are looked for.
[[nodiscard]] const std::array<LunarFestival, 9> &lunarFestivals();

// The Chinese lunar date of a day and its festival, as texts in the stored interface language.
//
// ICU's Chinese calendar is the engine; for the span of the shipped observatory table
// (lunar 1900 to 2100) the table decides, because ICU 72 starts some months a day early or
// late and puts three leap months a month late there. A day is a civil day in the system's
// time zone.
class ChineseLunarCalendar : public QObject
{
    Q_OBJECT
public:
    ChineseLunarCalendar();
    ~ChineseLunarCalendar() override;

    [[nodiscard]] static ChineseLunarCalendar &shared();

    // "正月" ... "腊月", "初一" ... "三十", "1st Month" ... "12th Month", "1st" ... "30th".
    [[nodiscard]] static const std::array<QStringView, 12> &chineseMonths();
    [[nodiscard]] static const std::array<QStringView, 30> &chineseDays();
    [[nodiscard]] static const std::array<QStringView, 12> &englishMonths();
    [[nodiscard]] static const std::array<QStringView, 30> &englishDays();

    // The lunar date of a day; none when neither the table nor ICU can tell.
    [[nodiscard]] std::optional<LunarDate> lunarDate(QDate day) const;
    // What ICU alone says.
    [[nodiscard]] std::optional<LunarDate> icuLunarDate(QDate day) const;
    // The lunar dates of `count` days from `first`, as a month grid needs them: one lookup,
    // then counting on within each month.
    [[nodiscard]] std::vector<std::optional<LunarDate>> lunarDates(QDate first, int count) const;
    // True when the shipped table was read; without it ICU answers for every day.
    [[nodiscard]] bool hasTable() const { return m_table.has_value(); }

    // The key of the festival table that a lunar date falls on, or an empty string. Festivals
    // fall in ordinary months only, and New Year's Eve on the last day of the twelfth month,
    // whether that is its 29th or its 30th.
    [[nodiscard]] static QString festivalKey(const LunarDate &date);

    // Month and day in the form of the stored language; empty when the day has no lunar date.
    [[nodiscard]] QString lunarDateString(QDate day) const;
    // The festival's name, a text the string table has for that lunar day taking precedence.
    [[nodiscard]] std::optional<QString> lunarFestival(QDate day) const;

    // For QML: the date's day in local time; pass a revision so a binding re-reads at a
    // language change. The festival is an empty string when there is none.
    Q_INVOKABLE QString lunarDateString(const QDateTime &date, int revision = 0) const;
    Q_INVOKABLE QString lunarFestival(const QDateTime &date, int revision = 0) const;

private:
    std::optional<LunarMonthTable> m_table;
    // ICU calendars compute into themselves, so even a lookup changes the object.
    mutable std::unique_ptr<icu::Calendar> m_icu;
    // The month of ICU's last answer: ICU takes tens of microseconds a day, and the clock asks
    // for the same day every second.
    mutable std::optional<LunarMonthTable::Month> m_lastIcuMonth;
};
