/*
 * Produces the dashboard's date texts: dates formatted by ICU from a pattern, holiday sentences
 * filled into localized templates, and short weekday names. Pattern formatting follows the
 * language manager's current locale, while argument order and weekday names follow the stored
 * language form. The revision arguments do not affect the results.
 */
#include "dashboard/datetimelocalizer.h"

#include "dashboard/icutime.h"
#include "dashboard/languageform.h"
#include "language/languagemanager.h"
#include "language/templateformatter.h"
#include "platform/sharedinstances.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// Both string types hold UTF-16, so the length carries over in code units and no conversion is
// needed. The characters are copied, so the result does not depend on the source staying alive.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

DateTimeLocalizer &DateTimeLocalizer::shared() { return SharedInstances::get<DateTimeLocalizer>(); }

QString DateTimeLocalizer::format(const QDateTime &date, const QString &pattern, int revision) const
{
    Q_UNUSED(revision);
    if (!date.isValid())
        return {};
    // Qt decides the local wall-clock time (it follows TZ as the rest of the program does);
    // ICU formats that wall-clock time as if in GMT, so both agree on the day and the hour.
    const QDateTime local = date.toLocalTime();
    // Milliseconds, as ICU expects: 09:30 local time becomes 34,200,000 after midnight GMT of the
    // local date. The formatter must therefore be set to GMT before formatting, or its default
    // zone would shift the hour again.
    const double wallClock
        = icuMidnightGmt(local.date().toJulianDay()) + double(local.time().msecsSinceStartOfDay());
    const QByteArray localeName = LanguageManager::shared().currentLocale().name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), icu::Locale(localeName.constData()), status);
    if (U_FAILURE(status))
        return {};
    formatter.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    formatter.format(wallClock, text);
    return fromIcu(text);
}

QString DateTimeLocalizer::upcomingHolidayText(const QString &name, qint64 days, int revision) const
{
    Q_UNUSED(revision);
    const QString text = LanguageManager::localizedString(QStringLiteral("date.upcoming_holiday_format"));
    // The argument order depends on the language form: name then days for Japanese, days then name
    // otherwise. A changed template has to agree with it.
    if (storedLanguageForm() == LanguageForm::japanese)
        return TemplateFormatter::format(text, {name, days});
    return TemplateFormatter::format(text, {days, name});
}

QString DateTimeLocalizer::holidayTodayText(const QString &name, int revision) const
{
    Q_UNUSED(revision);
    return TemplateFormatter::format(
        LanguageManager::localizedString(QStringLiteral("date.holiday_today")), {name});
}

QStringList DateTimeLocalizer::weekdaySymbols(int revision) const
{
    Q_UNUSED(revision);
    // Each list starts with Sunday, so QDate::dayOfWeek() % 7 gives the index: Monday is 1, and
    // Sunday's 7 becomes 0.
    switch (storedLanguageForm()) {
    case LanguageForm::english:
        return {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
            QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    case LanguageForm::japanese:
        return {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
            QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    case LanguageForm::chinese: break;
    }
    return {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
}
