#include "dashboard/chineselunarcalendar.h"

#include "dashboard/icutime.h"
#include "dashboard/languageform.h"
#include "language/languagemanager.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/regularfile.h"
#include "platform/resources.h"
#include "platform/sharedinstances.h"

#include <QStringBuilder>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

const QString kTablePath = QStringLiteral("calendar/lunar-months.txt");
// ICU counts Chinese years from 2637 BC.
constexpr int kIcuExtendedYearOffset = 2637;

std::optional<LunarMonthTable> loadTable()
{
    const QString path = Platform::current().resources().filePath(kTablePath);
    const RegularFile::Contents file = RegularFile::read(path);
    QString error;
    if (!file.bytes) {
        error = file.missing ? QStringLiteral("no such file") : file.error;
    } else if (std::optional<LunarMonthTable> table = LunarMonthTable::parse(*file.bytes, &error)) {
        return table;
    }
    Platform::current().console().writeLine(
        QStringLiteral("ChineseLunarCalendar - 无法读取农历月份表: ") % path % QStringLiteral(": ") % error);
    return std::nullopt;
}

std::unique_ptr<icu::Calendar> makeIcuCalendar()
{
    // In GMT and handed midnight GMT of a civil day, the calendar computes that civil day
    // whatever ICU takes the system's zone to be.
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone it is given, so it gets a clone; getGMT() returns
    // ICU's own shared object, which must not be deleted.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

struct IcuFields
{
    int year;
    int month;
    int day;
    bool isLeap;
};

std::optional<IcuFields> icuFields(icu::Calendar &calendar, qint64 julianDay)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(icuMidnightGmt(julianDay), status);
    // ICU counts months from 0, hence the + 1; an extended year of 4661 becomes 2024. Once status
    // holds a failure, later ICU calls do nothing, so one check after the last get() covers
    // setTime() as well.
    const IcuFields fields{calendar.get(UCAL_EXTENDED_YEAR, status) - kIcuExtendedYearOffset,
        calendar.get(UCAL_MONTH, status) + 1, calendar.get(UCAL_DATE, status),
        calendar.get(UCAL_IS_LEAP_MONTH, status) != 0};
    if (U_FAILURE(status))
        return std::nullopt;
    return fields;
}

template <std::size_t N>
QString entry(const std::array<QStringView, N> &names, int number)
{
    // Numbers count from 1: 21 reads names[20], which is 廿一 among the Chinese days. Testing for >=
    // 1 first keeps a negative number from becoming a huge unsigned index; a number outside the
    // list gives an empty string.
    return number >= 1 && std::size_t(number) <= N ? names[std::size_t(number - 1)].toString() : QString();
}

} // namespace

const std::array<LunarFestival, 9> &lunarFestivals()
{
    static constexpr std::array<LunarFestival, 9> festivals{{
        {1, 1, u"date.lunar_festival.spring_festival"},
        {1, 15, u"date.lunar_festival.lantern_festival"},
        {5, 5, u"date.lunar_festival.dragon_boat_festival"},
        {7, 7, u"date.lunar_festival.chinese_valentine"},
        {8, 15, u"date.lunar_festival.mid_autumn_festival"},
        {9, 9, u"date.lunar_festival.double_ninth_festival"},
        {12, 8, u"date.lunar_festival.laba_festival"},
        {12, 23, u"date.lunar_festival.kitchen_god_festival"},
        {12, 30, u"date.lunar_festival.new_year_eve"},
    }};
    return festivals;
}

ChineseLunarCalendar::ChineseLunarCalendar()
    : m_table(loadTable())
    , m_icu(makeIcuCalendar())
{ }

// Defined here since the header only forward-declares icu::Calendar, and deleting it through
// unique_ptr needs the complete type.
ChineseLunarCalendar::~ChineseLunarCalendar() = default;

ChineseLunarCalendar &ChineseLunarCalendar::shared() { return SharedInstances::get<ChineseLunarCalendar>(); }

const std::array<QStringView, 12> &ChineseLunarCalendar::chineseMonths()
{
    static constexpr std::array<QStringView, 12> names{u"正月", u"二月", u"三月", u"四月", u"五月", u"六月",
        u"七月", u"八月", u"九月", u"十月", u"冬月", u"腊月"};
    return names;
}

const std::array<QStringView, 30> &ChineseLunarCalendar::chineseDays()
{
    static constexpr std::array<QStringView, 30> names{u"初一", u"初二", u"初三", u"初四", u"初五", u"初六",
        u"初七", u"初八", u"初九", u"初十", u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七",
        u"十八", u"十九", u"二十", u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八",
        u"廿九", u"三十"};
    return names;
}

const std::array<QStringView, 12> &ChineseLunarCalendar::englishMonths()
{
    static constexpr std::array<QStringView, 12> names{u"1st Month", u"2nd Month", u"3rd Month", u"4th Month",
        u"5th Month", u"6th Month", u"7th Month", u"8th Month", u"9th Month", u"10th Month", u"11th Month",
        u"12th Month"};
    return names;
}

const std::array<QStringView, 30> &ChineseLunarCalendar::englishDays()
{
    static constexpr std::array<QStringView, 30> names{u"1st", u"2nd", u"3rd", u"4th", u"5th", u"6th", u"7th",
        u"8th", u"9th", u"10th", u"11th", u"12th", u"13th", u"14th", u"15th", u"16th", u"17th", u"18th",
        u"19th", u"20th", u"21st", u"22nd", u"23rd", u"24th", u"25th", u"26th", u"27th", u"28th", u"29th",
        u"30th"};
    return names;
}

std::optional<LunarDate> ChineseLunarCalendar::lunarDate(QDate day) const
{
    if (!day.isValid())
        return std::nullopt;
    if (m_table && m_table->covers(day.toJulianDay()))
        return m_table->lunarDate(day.toJulianDay());
    return icuLunarDate(day);
}

std::optional<LunarDate> ChineseLunarCalendar::icuLunarDate(QDate day) const
{
    if (!m_icu || !day.isValid())
        return std::nullopt;
    const qint64 julianDay = day.toJulianDay();
    // A day in the remembered month needs only a subtraction: with firstDay 2460000 and 29 days,
    // day 2460028 is the 29th, while 2460029 goes to ICU.
    if (const std::optional<LunarMonthTable::Month> &month = m_lastIcuMonth;
        month && julianDay >= month->firstDay && julianDay < month->firstDay + month->days) {
        return LunarDate{
            month->year, month->month, int(julianDay - month->firstDay) + 1, month->isLeap, month->days};
    }
    const std::optional<IcuFields> fields = icuFields(*m_icu, julianDay);
    if (!fields)
        return std::nullopt;
    // The month has 30 days when the day as many days after this one as it lacks to the 30th
    // is still in it.
    int monthDays = 30;
    if (fields->day < 30) {
        // On the 12th the probe looks 18 days ahead. It reads 30 in a long month and 1 in a short
        // one, which then has 29 days.
        const std::optional<IcuFields> probe = icuFields(*m_icu, julianDay + 30 - fields->day);
        if (!probe)
            return std::nullopt;
        monthDays = probe->day == 30 ? 30 : 29;
    }
    // Stored only after the ICU reads have succeeded, so a failure leaves the previous month in
    // place. The first day is counted back: the 12th lies 11 days after it.
    m_lastIcuMonth = LunarMonthTable::Month{
        julianDay - fields->day + 1, fields->year, fields->month, fields->isLeap, monthDays};
    return LunarDate{fields->year, fields->month, fields->day, fields->isLeap, monthDays};
}

// Entry i belongs to first + i, so a day without a lunar date still gets an empty entry. Five days
// from the 28th of a 30-day month take two lookups: the 28th, with two days counted on, then the
// 1st, with the 2nd counted on.
std::vector<std::optional<LunarDate>> ChineseLunarCalendar::lunarDates(QDate first, int count) const
{
    std::vector<std::optional<LunarDate>> dates;
    if (!first.isValid() || count <= 0)
        return dates;
    dates.reserve(std::size_t(count));
    qint64 day = first.toJulianDay();
    while (dates.size() < std::size_t(count)) {
        const std::optional<LunarDate> date = lunarDate(QDate::fromJulianDay(day++));
        dates.push_back(date);
        if (!date)
            continue;
        // The rest of its month by counting. A month of the table ends inside the table; one of
        // ICU's stops where the table begins, as the source changes there.
        const bool fromIcu = !m_table || !m_table->covers(day - 1);
        // Here day is already one past the day looked up, so it names the day that next is about
        // to become. A break leaves it unadvanced, and the outer loop looks that day up afresh.
        for (LunarDate next = *date; next.day < next.monthDays && dates.size() < std::size_t(count); ++day) {
            if (fromIcu && m_table && m_table->covers(day))
                break;
            ++next.day;
            dates.push_back(next);
        }
    }
    return dates;
}

QString ChineseLunarCalendar::festivalKey(const LunarDate &date)
{
    if (date.isLeapMonth)
        return {};
    for (const LunarFestival &festival : lunarFestivals()) {
        if (festival.month != date.month)
            continue;
        // The eve is listed on the 30th, but a twelfth month of 29 days ends on its 29th.
        const bool lastDay = festival.day == 30 && date.day == date.monthDays;
        if (festival.day == date.day || lastDay)
            return festival.key.toString();
    }
    return {};
}

QString ChineseLunarCalendar::lunarDateString(QDate day) const
{
    const std::optional<LunarDate> lunar = lunarDate(day);
    if (!lunar)
        return {};
    // The 15th of the 8th month reads "Lunar 15th, 8th Month", "旧暦 8th Month 15th" or "八月十五".
    switch (storedLanguageForm()) {
    case LanguageForm::english:
        return QStringLiteral("Lunar ") % entry(englishDays(), lunar->day) % QStringLiteral(", ")
            % entry(englishMonths(), lunar->month);
    case LanguageForm::japanese:
        return QStringLiteral("旧暦 ") % entry(englishMonths(), lunar->month) % u' '
            % entry(englishDays(), lunar->day);
    case LanguageForm::chinese: break;
    }
    return entry(chineseMonths(), lunar->month) % entry(chineseDays(), lunar->day);
}

std::optional<QString> ChineseLunarCalendar::lunarFestival(QDate day) const
{
    const std::optional<LunarDate> lunar = lunarDate(day);
    // A leap month repeats its month's name but none of its festivals.
    if (!lunar || lunar->isLeapMonth)
        return std::nullopt;
    // The key uses the actual lunar day, such as date.lunar_festival.8_15, and is tried for days
    // outside the festival list too. For the eve in a 29-day month it ends in 12_29, not 12_30.
    const QString overrideKey = QStringLiteral("date.lunar_festival.") % QString::number(lunar->month) % u'_'
        % QString::number(lunar->day);
    const QString overrideText = LanguageManager::localizedString(overrideKey);
    // Getting the key itself back counts as having no text, so the festival list decides.
    if (overrideText != overrideKey)
        return overrideText;
    const QString key = festivalKey(*lunar);
    if (key.isEmpty())
        return std::nullopt;
    return LanguageManager::localizedString(key);
}

QString ChineseLunarCalendar::lunarDateString(const QDateTime &date, int revision) const
{
    Q_UNUSED(revision);
    // The conversion has to come before date(): 20:00 UTC is already the next day in a zone eight
    // hours ahead. An invalid date-time yields an empty string.
    return lunarDateString(date.toLocalTime().date());
}

QString ChineseLunarCalendar::lunarFestival(const QDateTime &date, int revision) const
{
    Q_UNUSED(revision);
    return lunarFestival(date.toLocalTime().date()).value_or(QString());
}
