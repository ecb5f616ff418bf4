#include "dashboard/timecardmodel.h"

#include "dashboard/chineselunarcalendar.h"
#include "dashboard/datetimelocalizer.h"
#include "dashboard/holidays.h"
#include "language/languagemanager.h"

#include <limits>

namespace TimeCard {

Chip season(int month)
{
    if (month >= 3 && month <= 5)
        return {u"date.season.spring", u"leaf.fill"};
    if (month >= 6 && month <= 8)
        return {u"date.season.summer", u"sun.max.fill"};
    if (month >= 9 && month <= 11)
        return {u"date.season.autumn", u"leaf.arrow.triangle.circlepath"};
    return {u"date.season.winter", u"snowflake"};
}

int dayPeriodBand(int hour)
{
    if (hour < 6)
        return 0;
    if (hour < 12)
        return 1;
    if (hour == 12)
        return 2;
    if (hour < 18)
        return 3;
    return 4;
}

Chip dayPeriod(int hour)
{
    switch (dayPeriodBand(hour)) {
    case 0: return {u"date.period.early_morning", u"moon.stars.fill"};
    case 1: return {u"date.period.morning", u"sunrise.fill"};
    case 2: return {u"date.period.noon", u"sun.max.fill"};
    case 3: return {u"date.period.afternoon", u"sun.and.horizon.fill"};
    default: break;
    }
    return {u"date.period.evening", u"moon.fill"};
}

std::optional<NextHoliday> nextHoliday(QDate today)
{
    if (!today.isValid())
        return std::nullopt;
    std::optional<NextHoliday> result;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const FixedHoliday &row : fixedHolidays()) {
        QDate date(today.year(), row.month, row.day);
        if (!date.isValid())
            continue;
        if (date < today) {
            if (const QDate next(today.year() + 1, row.month, row.day); next.isValid())
                date = next;
        }
        // Calendar days, not elapsed hours: a day of 23 or 25 hours still counts one.
        const qint64 days = today.daysTo(date);
        if (days >= 0 && days < best) {
            best = days;
            result = NextHoliday{LanguageManager::localizedString(row.key.toString()), date, days};
        }
    }
    return result;
}

QString countdownText(const NextHoliday &holiday)
{
    if (holiday.daysRemaining == 0)
        return DateTimeLocalizer::shared().holidayTodayText(holiday.name);
    return DateTimeLocalizer::shared().upcomingHolidayText(holiday.name, holiday.daysRemaining);
}

QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

} // namespace TimeCard

namespace {

// Sets `field` and reports whether it changed.
bool assign(QString &field, const QString &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

TimeCardModel::TimeCardModel(QObject *parent)
    : QObject(parent)
{
    LanguageManager &language = LanguageManager::shared();
    // The revision moves after the locale has switched, once per language change.
    connect(&language, &LanguageManager::revisionChanged, this, &TimeCardModel::relookUp);
}

void TimeCardModel::setCurrentTime(const QDateTime &time)
{
    if (!time.isValid() || time == m_currentTime)
        return;
    m_currentTime = time;
    const QDateTime local = time.toLocalTime();
    updateDigits(local.time());
    updateDay(local.date());
    updateDayPeriod(TimeCard::dayPeriodBand(local.time().hour()));
    emit currentTimeChanged();
}

void TimeCardModel::updateDigits(QTime time)
{
    if (assign(m_hours, TimeCard::twoDigits(time.hour())))
        emit hoursChanged();
    if (assign(m_minutes, TimeCard::twoDigits(time.minute())))
        emit minutesChanged();
    if (assign(m_seconds, TimeCard::twoDigits(time.second())))
        emit secondsChanged();
}

void TimeCardModel::updateDay(QDate day)
{
    if (day == m_day)
        return;
    m_day = day;
    const DateTimeLocalizer &localizer = DateTimeLocalizer::shared();
    const ChineseLunarCalendar &lunar = ChineseLunarCalendar::shared();
    const QDateTime noon(day, QTime(12, 0));
    m_dayText = QString::number(day.day());
    m_monthText = localizer.format(noon, QStringLiteral("MMM"));
    m_weekdayText = localizer.format(noon, QStringLiteral("EEEE"));
    m_lunarText = lunar.lunarDateString(day);
    m_festivalText = lunar.lunarFestival(day).value_or(QString());
    emit dateTextsChanged();
    updateSeason(day.month());
    updateHoliday(day);
}

void TimeCardModel::updateSeason(int month)
{
    if (month == m_month)
        return;
    m_month = month;
    const TimeCard::Chip chip = TimeCard::season(month);
    m_seasonName = LanguageManager::localizedString(chip.key.toString());
    m_seasonIcon = chip.icon.toString();
    emit seasonChanged();
}

void TimeCardModel::updateDayPeriod(int band)
{
    if (band == m_band)
        return;
    m_band = band;
    // The band's first hour names it.
    static constexpr int kFirstHour[] = {0, 6, 12, 13, 18};
    const TimeCard::Chip chip = TimeCard::dayPeriod(kFirstHour[band]);
    m_dayPeriodName = LanguageManager::localizedString(chip.key.toString());
    m_dayPeriodIcon = chip.icon.toString();
    emit dayPeriodChanged();
}

void TimeCardModel::updateHoliday(QDate day)
{
    const std::optional<TimeCard::NextHoliday> next = TimeCard::nextHoliday(day);
    m_hasHoliday = next.has_value();
    m_holidayIcon = next ? Holidays::holidayIcon(next->name) : QString();
    m_holidayText = next ? TimeCard::countdownText(*next) : QString();
    emit holidayChanged();
}

void TimeCardModel::relookUp()
{
    if (!m_day.isValid())
        return;
    const int band = m_band;
    m_day = QDate();
    m_month = 0;
    m_band = -1;
    updateDay(m_currentTime.toLocalTime().date());
    updateDayPeriod(band);
}
