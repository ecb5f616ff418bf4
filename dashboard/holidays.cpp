/*
 * Finds a holiday's name from a day, and a symbol and tint from a name, by walking small constant
 * tables. The name is the link between the two steps: holidayName() gives a translated text, and
 * the icon and colour lookups translate the keys again to recognise it. Both steps must therefore
 * run under the same interface language; a name kept across a language change may fall back to the
 * defaults. The HolidaysQml methods only turn the instant into a local day and the named colour
 * into a QColor.
 */
#include "dashboard/holidays.h"

#include "language/languagemanager.h"

namespace {

QString textOf(QStringView key) { return LanguageManager::localizedString(key.toString()); }

} // namespace

const std::array<FixedHoliday, 17> &fixedHolidays()
{
    // The views point at string literals, so they stay valid for the whole run. holidayColor()
    // answers from its own list, so a tint changed here has to be changed there too.
    static constexpr std::array<FixedHoliday, 17> holidays{{
        {1, 1, u"date.holiday.new_year", u"sparkles", NamedColor::red},
        {2, 14, u"date.holiday.valentine", u"heart.fill", NamedColor::pink},
        {3, 8, u"date.holiday.women", u"person.fill", NamedColor::orange},
        {3, 12, u"date.holiday.arbor", u"leaf.fill", NamedColor::green},
        {4, 1, u"date.holiday.fool", u"face.smiling.fill", NamedColor::orange},
        {4, 22, u"date.holiday.earth", u"globe.americas.fill", NamedColor::orange},
        {5, 1, u"date.holiday.labor", u"hammer.fill", NamedColor::red},
        {5, 4, u"date.holiday.youth", u"flame.fill", NamedColor::blue},
        {6, 1, u"date.holiday.children", u"figure.and.child.holdinghands", NamedColor::blue},
        {6, 5, u"date.holiday.environment", u"leaf.arrow.circlepath", NamedColor::green},
        {9, 10, u"date.holiday.teacher", u"book.fill", NamedColor::orange},
        {10, 1, u"date.holiday.national", u"flag.fill", NamedColor::red},
        {10, 31, u"date.holiday.halloween", u"moon.stars.fill", NamedColor::orange},
        {11, 11, u"date.holiday.singles", u"1.circle.fill", NamedColor::orange},
        {12, 24, u"date.holiday.christmas_eve", u"gift.fill", NamedColor::orange},
        {12, 25, u"date.holiday.christmas", u"gift.fill", NamedColor::orange},
        {12, 31, u"date.holiday.new_year_eve", u"fireworks", NamedColor::orange},
    }};
    return holidays;
}

namespace Holidays {

std::optional<QString> holidayName(QDate day)
{
    if (!day.isValid())
        return std::nullopt;
    for (const FixedHoliday &holiday : fixedHolidays()) {
        // The year plays no part: 1 October of 2024 and of 2031 both give "date.holiday.national".
        // No two rows share a day, so the first match is the sole one.
        if (holiday.month == day.month() && holiday.day == day.day())
            return textOf(holiday.key);
    }
    return std::nullopt;
}

QString holidayIcon(const QString &name)
{
    for (const FixedHoliday &holiday : fixedHolidays()) {
        // Where two keys have the same translation, the earlier row's symbol is returned.
        if (textOf(holiday.key) == name)
            return holiday.icon.toString();
    }
    return QStringLiteral("calendar");
}

NamedColor holidayColor(const QString &name)
{
    // Its own order, not the table's: where two keys share a text, the first key here decides.
    struct Tint
    {
        QStringView key;
        NamedColor color;
    };
    static constexpr std::array<Tint, 8> tints{{
        {u"date.holiday.new_year", NamedColor::red},
        {u"date.holiday.national", NamedColor::red},
        {u"date.holiday.labor", NamedColor::red},
        {u"date.holiday.valentine", NamedColor::pink},
        {u"date.holiday.arbor", NamedColor::green},
        {u"date.holiday.environment", NamedColor::green},
        {u"date.holiday.children", NamedColor::blue},
        {u"date.holiday.youth", NamedColor::blue},
    }};
    for (const Tint &tint : tints) {
        if (textOf(tint.key) == name)
            return tint.color;
    }
    // Holidays left out of the list, such as Halloween, get their orange here, as does unknown
    // text.
    return NamedColor::orange;
}

NamedColor holidayDotColor(QDate day)
{
    // Goes through the name instead of the row's own colour, so a marker has the same tint as
    // holidayColor() gives for that name.
    const std::optional<QString> name = holidayName(day);
    return name ? holidayColor(*name) : NamedColor::orange;
}

} // namespace Holidays

QString HolidaysQml::holidayName(const QDateTime &date, int revision) const
{
    Q_UNUSED(revision);
    // Local time comes first because it can move the day: 23:30 UTC on 24 December is already the
    // 25th one hour further east. No holiday becomes an empty string.
    return Holidays::holidayName(date.toLocalTime().date()).value_or(QString());
}

QString HolidaysQml::holidayIcon(const QString &name, int revision) const
{
    Q_UNUSED(revision);
    return Holidays::holidayIcon(name);
}

QColor HolidaysQml::holidayColor(const QString &name, int revision) const
{
    Q_UNUSED(revision);
    return resolvedColor(Holidays::holidayColor(name));
}

QColor HolidaysQml::holidayDotColor(const QDateTime &date, int revision) const
{
    Q_UNUSED(revision);
    return resolvedColor(Holidays::holidayDotColor(date.toLocalTime().date()));
}
