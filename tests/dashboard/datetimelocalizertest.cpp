/*
 * Checks the localizer's date patterns, holiday sentences and weekday headings against a simulated
 * platform. The table-driven tests fetch a row, pass its languages to applyLanguage() and compare
 * what the shared localizer returns. The stored language and the system's language are separate
 * inputs, and many rows set them apart so that the result shows which one was followed. Tests of
 * the shipped texts use the installed tables, while others put a FixtureResources in their place
 * before the language is applied. The time zone is state of the whole process, so it is put back
 * after each run.
 */
#include "dashboard/datetimelocalizer.h"
#include "dashboardtestsupport.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QTest>

class DateTimeLocalizerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void init() { m_sim = &SimPlatform::install(); }
    // Qt Test calls this after each data row, not just after each function, so a zone set for one
    // row does not reach the next.
    void cleanup() { setTimeZone(m_zone); }

    void formatInTheInterfaceLocale_data();
    void formatInTheInterfaceLocale();
    void shippedMonthTitleUsesTheYearOfTheDate_data();
    void shippedMonthTitleUsesTheYearOfTheDate();
    void formatTakesTheLocalWallClock();
    void shippedUpcomingHolidayTexts_data();
    void shippedUpcomingHolidayTexts();
    void upcomingHolidayArgumentOrder_data();
    void upcomingHolidayArgumentOrder();
    void holidayToday_data();
    void holidayToday();
    void translatedTemplatesNeverReachPrintf();
    void weekdaySymbols_data();
    void weekdaySymbols();

private:
    // Stores the language and applies it, as the settings do: the locale follows on the queue.
    void applyLanguage(const QString &stored, const QString &system = u"en-US"_qs)
    {
        // The system's languages go in first, because the stored value "system" resolves through
        // them when the language is applied. Without draining the queue, a format call right after
        // this could still use the locale of the language before.
        m_sim->simLocale().setPreferredLanguages({system});
        m_sim->simDefaults().setObject(QStringLiteral("selectedLanguage"), stored);
        LanguageManager::shared().applyLanguage();
        m_sim->simQueue().runUntilIdle();
    }

    SimPlatform *m_sim = nullptr;
    QByteArray m_zone;
};

// The stored language and the system's differ in the first six rows, so a formatter that followed
// the system would give the wrong text there. The date is 27 February 2024, a Tuesday.
void DateTimeLocalizerTest::formatInTheInterfaceLocale_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("ja month") << u"ja"_qs << u"en-US"_qs << u"MMM"_qs << u"2月"_qs;
    QTest::newRow("ja weekday") << u"ja"_qs << u"en-US"_qs << u"EEEE"_qs << u"火曜日"_qs;
    QTest::newRow("en month") << u"en"_qs << u"ja-JP"_qs << u"MMM"_qs << u"Feb"_qs;
    QTest::newRow("en weekday") << u"en"_qs << u"ja-JP"_qs << u"EEEE"_qs << u"Tuesday"_qs;
    QTest::newRow("zh month") << u"zh-Hans"_qs << u"en-US"_qs << u"MMM"_qs << u"2月"_qs;
    QTest::newRow("zh weekday") << u"zh-Hans"_qs << u"en-US"_qs << u"EEEE"_qs << u"星期二"_qs;
    // "system" formats in the system's language (the lunar text would still be Chinese).
    QTest::newRow("system on English")
        << u"system"_qs << u"en-GB"_qs << u"EEEE d MMMM"_qs << u"Tuesday 27 February"_qs;
    // A locale's own date style would put the month first for en-US; the pattern has to be
    // followed as written.
    QTest::newRow("the pattern fixes the order")
        << u"en"_qs << u"en-US"_qs << u"yyyy-MM-dd"_qs << u"2024-02-27"_qs;
}

void DateTimeLocalizerTest::formatInTheInterfaceLocale()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    // The zone is set before the date is built, since both building a local QDateTime and
    // formatting it depend on it.
    setTimeZone("Europe/Berlin");
    applyLanguage(stored, system);
    const QDateTime date(QDate(2024, 2, 27), QTime(10, 30), Qt::LocalTime);
    QCOMPARE(DateTimeLocalizer::shared().format(date, pattern), text);
}

// 30 December 2024 lies in the first week of 2025: a "YYYY" would show 2025.
void DateTimeLocalizerTest::shippedMonthTitleUsesTheYearOfTheDate_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("en") << u"en"_qs << u"December 2024"_qs;
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"2024年12月"_qs;
    QTest::newRow("ja") << u"ja"_qs << u"2024年12月"_qs;
}

void DateTimeLocalizerTest::shippedMonthTitleUsesTheYearOfTheDate()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    applyLanguage(language);
    // The pattern comes from the shipped table of the applied language, so a translator's change
    // to it is tested together with the formatter.
    const QString pattern = LanguageManager::localizedString(QStringLiteral("date.month_year_format"));
    // The search is case-sensitive: "yyyy" passes and a single capital "Y" fails. This catches a
    // week-based year even for dates where both years agree.
    QVERIFY(!pattern.contains(u"Y"_qs));
    const QDateTime date(QDate(2024, 12, 30), QTime(12, 0), Qt::LocalTime);
    QCOMPARE(DateTimeLocalizer::shared().format(date, pattern), title);
}

void DateTimeLocalizerTest::formatTakesTheLocalWallClock()
{
    applyLanguage(QStringLiteral("en"));
    // One fixed instant, 31 December 23:30 UTC. Tokyo is nine hours ahead, which gives 08:30 on 1
    // January 2025; Los Angeles is eight hours behind in winter, which gives 15:30 on 31 December.
    // Changing the zone between two calls also shows that the localizer does not hold on to the
    // first zone.
    const QDateTime instant(QDate(2024, 12, 31), QTime(23, 30), Qt::UTC);
    setTimeZone("Asia/Tokyo");
    QCOMPARE(DateTimeLocalizer::shared().format(instant, u"yyyy-MM-dd HH:mm"_qs), u"2025-01-01 08:30"_qs);
    setTimeZone("America/Los_Angeles");
    QCOMPARE(DateTimeLocalizer::shared().format(instant, u"yyyy-MM-dd HH:mm"_qs), u"2024-12-31 15:30"_qs);
}

// These sentences need a different order of name and count per language: English and Chinese name
// the holiday first as well, yet the templates have to fit the order in which the arguments are
// handed over.
void DateTimeLocalizerTest::shippedUpcomingHolidayTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << u"en"_qs << u"Christmas Eve"_qs << u"Days until Christmas Eve: 3"_qs;
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"平安夜"_qs << u"距平安夜还有 3 天"_qs;
    QTest::newRow("ja") << u"ja"_qs << u"クリスマスイブ"_qs << u"クリスマスイブまであと3日"_qs;
}

void DateTimeLocalizerTest::shippedUpcomingHolidayTexts()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(QString, text);
    applyLanguage(stored);
    QCOMPARE(DateTimeLocalizer::shared().upcomingHolidayText(name, 3), text);
}

// The order depends on the stored value, not on the language it resolves to: "ja" puts the name
// first, while "system" on a Japanese system puts the count first, as do "en", "zh-Hans" and the
// unknown "fr".
void DateTimeLocalizerTest::upcomingHolidayArgumentOrder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << u"en"_qs << u"ja-JP"_qs << u"[3][Eve]"_qs;
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"ja-JP"_qs << u"[3][Eve]"_qs;
    QTest::newRow("ja: the name first") << u"ja"_qs << u"en-US"_qs << u"[Eve][3]"_qs;
    QTest::newRow("system on Japanese") << u"system"_qs << u"ja-JP"_qs << u"[3][Eve]"_qs;
    QTest::newRow("unknown value") << u"fr"_qs << u"ja-JP"_qs << u"[3][Eve]"_qs;
}

void DateTimeLocalizerTest::upcomingHolidayArgumentOrder()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, text);
    // Has to be in place before applyLanguage() and live until the last lookup, because its
    // temporary folder is deleted when it goes out of scope. The three tables hold the same
    // template, so a difference in the result can only come from the argument order. Both places
    // are %@, which therefore has to take the number as well as the name.
    FixtureResources resources(*m_sim);
    for (const QString &code : {u"en"_qs, u"zh-Hans"_qs, u"ja"_qs})
        resources.writeTable(code, {{u"date.upcoming_holiday_format"_qs, u"[%@][%@]"_qs}});
    applyLanguage(stored, system);
    QCOMPARE(DateTimeLocalizer::shared().upcomingHolidayText(u"Eve"_qs, 3), text);
}

// The holiday's name is inserted as given: "Halloween" stays English inside the Chinese and
// Japanese sentences.
void DateTimeLocalizerTest::holidayToday_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << u"en"_qs << u"Today is Halloween"_qs;
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"今天是Halloween"_qs;
    QTest::newRow("ja") << u"ja"_qs << u"今日はHalloween"_qs;
}

void DateTimeLocalizerTest::holidayToday()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    applyLanguage(stored);
    QCOMPARE(DateTimeLocalizer::shared().holidayTodayText(u"Halloween"_qs), text);
}

// The argument order follows the stored language, whatever order the translation's own
// conversions take; a conversion printf would act on is shown as written.
void DateTimeLocalizerTest::translatedTemplatesNeverReachPrintf()
{
    FixtureResources resources(*m_sim);
    // With "en" the arguments are 7, then the name. %s and %n stay as text, %@ takes 7, %lld takes
    // the name although it is a number conversion, and %x stays. The name "%n%s" is not scanned
    // again once inserted, which gives "%s%n 7 / %n%s %x".
    const TableEntries entries{{u"date.upcoming_holiday_format"_qs, u"%s%n %@ / %lld %x"_qs},
        {u"date.holiday_today"_qs, u"%s%@%d%p"_qs}};
    resources.writeTable(QStringLiteral("en"), entries);
    resources.writeTable(QStringLiteral("ja"), entries);
    applyLanguage(QStringLiteral("en"));
    QCOMPARE(DateTimeLocalizer::shared().upcomingHolidayText(u"%n%s"_qs, 7), u"%s%n 7 / %n%s %x"_qs);
    // The first %d in the result is the inserted name; the second is the template's own, left as
    // written because %@ has already used the only argument.
    QCOMPARE(DateTimeLocalizer::shared().holidayTodayText(u"%d"_qs), u"%s%d%d%p"_qs);
    applyLanguage(QStringLiteral("ja"));
    // The same template with the name first: %@ takes "Eve" and %lld takes 7.
    QCOMPARE(DateTimeLocalizer::shared().upcomingHolidayText(u"Eve"_qs, 7), u"%s%n Eve / 7 %x"_qs);
}

// Sunday comes first in each list. Only the stored values "en" and "ja" get their own symbols;
// "system" and unknown values get the Chinese ones even on an English or Japanese system. This
// differs from format(), where "system" follows the system's language.
void DateTimeLocalizerTest::weekdaySymbols_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("symbols");
    const QStringList chinese{u"日"_qs, u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs, u"六"_qs};
    QTest::newRow("en") << u"en"_qs << u"zh-CN"_qs
                        << QStringList{
                               u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs};
    QTest::newRow("ja") << u"ja"_qs << u"zh-CN"_qs
                        << QStringList{u"日"_qs, u"月"_qs, u"火"_qs, u"水"_qs, u"木"_qs, u"金"_qs, u"土"_qs};
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"en-US"_qs << chinese;
    QTest::newRow("system on English") << u"system"_qs << u"en-US"_qs << chinese;
    QTest::newRow("system on Japanese") << u"system"_qs << u"ja-JP"_qs << chinese;
    QTest::newRow("unknown value") << u"de"_qs << u"en-US"_qs << chinese;
}

void DateTimeLocalizerTest::weekdaySymbols()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QStringList, symbols);
    applyLanguage(stored, system);
    QCOMPARE(DateTimeLocalizer::shared().weekdaySymbols(), symbols);
}

QTEST_GUILESS_MAIN(DateTimeLocalizerTest)
#include "datetimelocalizertest.moc"
