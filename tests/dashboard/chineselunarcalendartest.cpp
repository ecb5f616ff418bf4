#include "dashboard/chineselunarcalendar.h"
#include "dashboardtestsupport.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "tests/nonregularfile.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <unicode/uvernum.h>

namespace {

// `start` is the civil date of the month's first day, so its last day is start plus days minus 1.
// A leap month has the number of the month before it and differs by `leap`.
struct CsvMonth
{
    int year;
    int month;
    bool leap;
    QDate start;
    int days;
};

// The observatory's months, as the test data keeps them (the shipped table is made from it).
QList<CsvMonth> observatoryMonths()
{
    QFile file(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/dashboard/data/lunar-months-1900-2100.csv"));
    // A file that cannot be opened gives an empty list, which the count check in the caller turns
    // into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<CsvMonth> months;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QList<QByteArray> f = file.readLine().trimmed().split(',');
        // Rows without exactly five fields are left out; the same count check notices if any data
        // row was lost this way.
        if (f.size() == 5)
            months.append({f[0].toInt(), f[1].toInt(), f[2] == "1",
                QDate::fromString(QString::fromLatin1(f[3]), Qt::ISODate), f[4].toInt()});
    }
    return months;
}

QDate day(int y, int m, int d) { return QDate(y, m, d); }

} // namespace

class ChineseLunarCalendarTest : public QObject
{
    Q_OBJECT
private slots:
    // Kept because qmlDateIsTheLocalDay() changes the zone of the whole process. cleanup() puts it
    // back after each row, even when a check failed halfway.
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void init()
    {
        m_sim = &SimPlatform::install();
        // Most expected texts below are Chinese, so this is the common start;
        // textByStoredLanguage() overwrites it.
        m_sim->simDefaults().setObject(QStringLiteral("selectedLanguage"), QStringLiteral("zh-Hans"));
    }
    void cleanup() { setTimeZone(m_zone); }

    void observatoryDates_data();
    void observatoryDates();
    void everyMonthOfTheSpanMatchesTheObservatory();
    void icuDiffersExactlyWhereKnown();
    void outsideTheSpanIcuAnswers_data();
    void outsideTheSpanIcuAnswers();
    void festivals_data();
    void festivals();
    void perDateTextTakesPrecedence();
    void textByStoredLanguage_data();
    void textByStoredLanguage();
    void qmlDateIsTheLocalDay();
    void gridDatesEqualSingleLookups_data();
    void gridDatesEqualSingleLookups();
    void missingTableLeavesIcu();
    void tableThatIsNoRegularFileLeavesIcu_data();
    void tableThatIsNoRegularFileLeavesIcu();
    void malformedTablesAreRefused_data();
    void malformedTablesAreRefused();

private:
    SimPlatform *m_sim = nullptr;
    QByteArray m_zone;
};

// The year is the lunar one, so dates before the Spring Festival belong to the year before: 5
// February 2027 is the 29th of the twelfth month of 2026. `monthDays` is the length of the month
// the date falls in.
void ChineseLunarCalendarTest::observatoryDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lunarDay");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("monthDays");
    QTest::addColumn<QString>("text");

    // ICU 72 puts this Spring Festival on the 7th.
    QTest::newRow("2027 spring festival")
        << day(2027, 2, 6) << 2027 << 1 << 1 << false << 30 << u"正月初一"_qs;
    QTest::newRow("2027 eve") << day(2027, 2, 5) << 2026 << 12 << 29 << false << 29 << u"腊月廿九"_qs;
    QTest::newRow("2025 eve on a 29th")
        << day(2025, 1, 28) << 2024 << 12 << 29 << false << 29 << u"腊月廿九"_qs;
    QTest::newRow("2024 eve on a 30th")
        << day(2024, 2, 9) << 2023 << 12 << 30 << false << 30 << u"腊月三十"_qs;
    // The text of a leap month reads like that of the ordinary month, so only the `leap` field
    // tells them apart.
    QTest::newRow("2028 leap fifth month")
        << day(2028, 6, 27) << 2028 << 5 << 5 << true << 29 << u"五月初五"_qs;
    // The leap month runs into January 2034 but still counts to lunar year 2033.
    QTest::newRow("2033 leap eleventh month")
        << day(2034, 1, 19) << 2033 << 11 << 29 << true << 29 << u"冬月廿九"_qs;
    // ICU puts this leap month a month late.
    QTest::newRow("1987 leap sixth month")
        << day(1987, 7, 26) << 1987 << 6 << 1 << true << 29 << u"六月初一"_qs;
    QTest::newRow("1987 seventh month")
        << day(1987, 9, 22) << 1987 << 7 << 30 << false << 30 << u"七月三十"_qs;
    QTest::newRow("2030 spring festival")
        << day(2030, 2, 3) << 2030 << 1 << 1 << false << 29 << u"正月初一"_qs;
    QTest::newRow("mid-autumn 2024") << day(2024, 9, 17) << 2024 << 8 << 15 << false << 30 << u"八月十五"_qs;
    QTest::newRow("first day of the table")
        << day(1900, 1, 31) << 1900 << 1 << 1 << false << 29 << u"正月初一"_qs;
    QTest::newRow("last day of the table")
        << day(2101, 1, 28) << 2100 << 12 << 29 << false << 29 << u"腊月廿九"_qs;
}

void ChineseLunarCalendarTest::observatoryDates()
{
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lunarDay);
    QFETCH(bool, leap);
    QFETCH(int, monthDays);
    QFETCH(QString, text);

    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    // Without this check ICU might answer instead of the table and still be right for many of the
    // rows.
    QVERIFY(calendar.hasTable());
    const std::optional<LunarDate> lunar = calendar.lunarDate(date);
    QVERIFY(lunar);
    QCOMPARE(*lunar, (LunarDate{year, month, lunarDay, leap, monthDays}));
    QCOMPARE(calendar.lunarDateString(date), text);
}

void ChineseLunarCalendarTest::everyMonthOfTheSpanMatchesTheObservatory()
{
    const QList<CsvMonth> months = observatoryMonths();
    // 201 lunar years from 1900 to 2100 give 2412 ordinary months, and the other 74 are leap
    // months.
    QCOMPARE(months.size(), 2486);
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    for (const CsvMonth &m : months) {
        // Testing both ends fixes the start and the length of each month. For 6 February 2027 with
        // 30 days, the last day tested is 7 March.
        const LunarDate first{m.year, m.month, 1, m.leap, m.days};
        const LunarDate last{m.year, m.month, m.days, m.leap, m.days};
        const QByteArray where = m.start.toString(Qt::ISODate).toLatin1();
        // An empty optional is unequal to any date, so a missing answer fails here without being
        // dereferenced.
        QVERIFY2(calendar.lunarDate(m.start) == first, where.constData());
        QVERIFY2(calendar.lunarDate(m.start.addDays(m.days - 1)) == last, where.constData());
    }
}

// Why the table decides: the months where ICU 72 disagrees with the observatory are exactly the
// known ones, 447 days in all.
void ChineseLunarCalendarTest::icuDiffersExactlyWhereKnown()
{
    // Other ICU versions may place months differently, and the list would then prove nothing.
    if (U_ICU_VERSION_MAJOR_NUM != 72)
        QSKIP("The list of differences is that of ICU 72.");
    QFile file(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/dashboard/data/icu72-differences.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    file.readLine();
    QSet<QDate> knownTableStarts;
    QSet<QDate> knownIcuStarts;
    while (!file.atEnd()) {
        const QList<QByteArray> f = file.readLine().trimmed().split(',');
        QCOMPARE(f.size(), 5);
        // The fourth field is a month start by the table and the fifth one by ICU. Either may be
        // blank, and a blank must not enter the set as an invalid date.
        if (!f[3].isEmpty())
            knownTableStarts.insert(QDate::fromString(QString::fromLatin1(f[3]), Qt::ISODate));
        if (!f[4].isEmpty())
            knownIcuStarts.insert(QDate::fromString(QString::fromLatin1(f[4]), Qt::ISODate));
    }

    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    QSet<QDate> tableStarts;
    QSet<QDate> icuStarts;
    int differingDays = 0;
    // Both ends are included; they are the first and last days that the table covers.
    for (QDate d(1900, 1, 31); d <= QDate(2101, 1, 28); d = d.addDays(1)) {
        const std::optional<LunarDate> table = calendar.lunarDate(d);
        const std::optional<LunarDate> icu = calendar.icuLunarDate(d);
        QVERIFY(table && icu);
        // Year and month length are left out on purpose of the count: a day differs only if its
        // month, day or leap mark does.
        const auto sameDay = [](const LunarDate &a, const LunarDate &b) {
            return a.month == b.month && a.day == b.day && a.isLeapMonth == b.isLeapMonth;
        };
        if (sameDay(*table, *icu))
            continue;
        ++differingDays;
        // Only starts on differing days are collected. For 2027 the table starts the year on 6
        // February and ICU 72 on the 7th, so the 6th goes into the first set and the 7th into the
        // second.
        if (table->day == 1)
            tableStarts.insert(d);
        if (icu->day == 1)
            icuStarts.insert(d);
    }
    QCOMPARE(differingDays, 447);
    QCOMPARE(tableStarts, knownTableStarts);
    QCOMPARE(icuStarts, knownIcuStarts);
}

void ChineseLunarCalendarTest::outsideTheSpanIcuAnswers_data()
{
    QTest::addColumn<QDate>("date");
    // This row and the one for 29 January 2101 lie a single day outside the table, where an error
    // of one at either end would show.
    QTest::newRow("day before the table") << day(1900, 1, 30);
    QTest::newRow("1899") << day(1899, 6, 1);
    QTest::newRow("day after the table") << day(2101, 1, 29);
    QTest::newRow("2150") << day(2150, 9, 1);
}

void ChineseLunarCalendarTest::outsideTheSpanIcuAnswers()
{
    QFETCH(QDate, date);
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    const std::optional<LunarDate> icu = calendar.icuLunarDate(date);
    QVERIFY(icu);
    QCOMPARE(calendar.lunarDate(date), icu);
    // ICU's month length agrees with its own next month start.
    QCOMPARE(calendar.icuLunarDate(date.addDays(icu->monthDays - icu->day + 1))->day, 1);
}

void ChineseLunarCalendarTest::festivals_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("festival"); // empty: none

    QTest::newRow("spring festival 2027") << day(2027, 2, 6) << u"春节"_qs;
    QTest::newRow("lantern") << day(2024, 2, 24) << u"元宵节"_qs;
    QTest::newRow("dragon boat") << day(2024, 6, 10) << u"端午节"_qs;
    QTest::newRow("qixi") << day(2024, 8, 10) << u"七夕节"_qs;
    QTest::newRow("mid-autumn") << day(2024, 9, 17) << u"中秋节"_qs;
    QTest::newRow("double ninth") << day(2024, 10, 11) << u"重阳节"_qs;
    // 28 January 2025 is the 29th of the twelfth month, so counting back makes 7 January its 8th
    // and 22 January its 23rd.
    QTest::newRow("laba") << day(2025, 1, 7) << u"腊八节"_qs;
    QTest::newRow("kitchen god") << day(2025, 1, 22) << u"小年"_qs;
    QTest::newRow("eve on a 30th") << day(2024, 2, 9) << u"除夕"_qs;
    // The eve is the last day of the twelfth month and not a fixed number. This month has 30 days,
    // so its 29th is an ordinary day.
    QTest::newRow("29th before a 30th") << day(2024, 2, 8) << QString();
    // A twelfth month of 29 days: the eve is its 29th.
    QTest::newRow("eve on a 29th 2025") << day(2025, 1, 28) << u"除夕"_qs;
    QTest::newRow("eve on a 29th 2026") << day(2026, 2, 16) << u"除夕"_qs;
    QTest::newRow("dragon boat 2028") << day(2028, 5, 28) << u"端午节"_qs;
    // The fifth day of the leap fifth month is no second Dragon Boat Festival.
    QTest::newRow("leap fifth month 2028") << day(2028, 6, 27) << QString();
    QTest::newRow("leap eleventh month end") << day(2034, 1, 19) << QString();
    QTest::newRow("eve after a leap eleventh") << day(2034, 2, 18) << u"除夕"_qs;
    QTest::newRow("ordinary day") << day(2024, 3, 1) << QString();
}

void ChineseLunarCalendarTest::festivals()
{
    QFETCH(QDate, date);
    QFETCH(QString, festival);
    const std::optional<QString> found = ChineseLunarCalendar::shared().lunarFestival(date);
    QCOMPARE(found.value_or(QString()), festival);
    // Needed beside the comparison above, which alone would also accept an optional that holds an
    // empty string.
    QCOMPARE(found.has_value(), !festival.isEmpty());
}

void ChineseLunarCalendarTest::perDateTextTakesPrecedence()
{
    FixtureResources resources(*m_sim);
    // The fixture does not bring the month table by itself. Without it ICU would answer, and ICU
    // 72 has the first day of 2027 a day later than the check below.
    resources.copyLunarTable();
    // The keys end in month and day, so "3_3" is the third day of the third month. The names of
    // the usual festivals are left out to show what happens without a text.
    resources.writeTable(QStringLiteral("zh-Hans"),
        {{u"date.lunar_festival.3_3"_qs, u"上巳节"_qs}, {u"date.lunar_festival.1_1"_qs, u"新春"_qs},
            {u"date.lunar_festival.5_5"_qs, u"端阳"_qs}});
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    QCOMPARE(calendar.lunarFestival(day(2024, 4, 11)), u"上巳节"_qs); // 3/3, no festival of the table
    QCOMPARE(calendar.lunarFestival(day(2027, 2, 6)), u"新春"_qs); // before the table's entry
    // Without a text the table's key is the name; a leap month has no festival of either kind.
    QCOMPARE(calendar.lunarFestival(day(2024, 9, 17)), u"date.lunar_festival.mid_autumn_festival"_qs);
    // This date is the fifth of the leap fifth month, and the fixture does hold a text for 5_5, so
    // it is the leap mark alone that keeps the result empty.
    QCOMPARE(calendar.lunarFestival(day(2028, 6, 27)), std::nullopt);
    QCOMPARE(calendar.lunarFestival(day(2024, 3, 1)), std::nullopt);
}

void ChineseLunarCalendarTest::textByStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("systemLanguage");
    QTest::addColumn<QString>("text");
    const QString chinese = u"八月十五"_qs;
    // The first three rows keep a Chinese system, so the English and Japanese wording can only
    // come from the stored choice.
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"zh-CN"_qs << chinese;
    QTest::newRow("en") << u"en"_qs << u"zh-CN"_qs << u"Lunar 15th, 8th Month"_qs;
    QTest::newRow("ja: English names") << u"ja"_qs << u"zh-CN"_qs << u"旧暦 8th Month 15th"_qs;
    // Here the system language changes and the text does not: "system" and unknown values read as
    // Chinese whatever the system speaks.
    QTest::newRow("system on an English system") << u"system"_qs << u"en-US"_qs << chinese;
    QTest::newRow("system on a Japanese system") << u"system"_qs << u"ja-JP"_qs << chinese;
    QTest::newRow("unknown value") << u"fr"_qs << u"en-US"_qs << chinese;
}

void ChineseLunarCalendarTest::textByStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, systemLanguage);
    QFETCH(QString, text);
    m_sim->simDefaults().setObject(QStringLiteral("selectedLanguage"), stored);
    m_sim->simLocale().setPreferredLanguages({systemLanguage});
    QCOMPARE(ChineseLunarCalendar::shared().lunarDateString(day(2024, 9, 17)), text);
}

void ChineseLunarCalendarTest::qmlDateIsTheLocalDay()
{
    // 20:00 UTC on 5 February 2027 is already the 6th in Shanghai, still the 5th in New York.
    const QDateTime instant(QDate(2027, 2, 5), QTime(20, 0), Qt::UTC);
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    setTimeZone("Asia/Shanghai");
    QCOMPARE(calendar.lunarDateString(instant), u"正月初一"_qs);
    QCOMPARE(calendar.lunarFestival(instant), u"春节"_qs);
    setTimeZone("America/New_York");
    QCOMPARE(calendar.lunarDateString(instant), u"腊月廿九"_qs);
    QCOMPARE(calendar.lunarFestival(instant), u"除夕"_qs);
}

void ChineseLunarCalendarTest::gridDatesEqualSingleLookups_data()
{
    QTest::addColumn<QDate>("first");
    QTest::newRow("February 2027 grid") << day(2027, 1, 31);
    QTest::newRow("across a leap month") << day(2028, 6, 4);
    // The first 17 days come from ICU and the table begins with the 18th, 31 January 1900.
    QTest::newRow("into the table") << day(1900, 1, 14);
    // The table ends with the 26th day, 28 January 2101, and ICU answers the remaining 16.
    QTest::newRow("out of the table") << day(2101, 1, 3);
}

void ChineseLunarCalendarTest::gridDatesEqualSingleLookups()
{
    QFETCH(QDate, first);
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    // 42 days are six full weeks. The rows are chosen so that a run crosses a month, a leap month
    // or an end of the table, where a lookup in bulk could drift from single ones.
    const std::vector<std::optional<LunarDate>> dates = calendar.lunarDates(first, 42);
    QCOMPARE(dates.size(), std::size_t(42));
    for (int i = 0; i < 42; ++i)
        QCOMPARE(dates[std::size_t(i)], calendar.lunarDate(first.addDays(i)));
}

void ChineseLunarCalendarTest::missingTableLeavesIcu()
{
    // The month table is deliberately not copied into the fixture, and the fixture must exist
    // before shared() is asked for.
    FixtureResources resources(*m_sim);
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    QVERIFY(!calendar.hasTable());
    // The missing table is reported on the console, and it has to be the first line there.
    QVERIFY(
        m_sim->simConsole().lines().first().startsWith(u"ChineseLunarCalendar - 无法读取农历月份表: "_qs));
    QCOMPARE(calendar.lunarDate(day(2024, 9, 17)), calendar.icuLunarDate(day(2024, 9, 17)));
    QCOMPARE(calendar.lunarDateString(day(2024, 9, 17)), u"八月十五"_qs);
}

void ChineseLunarCalendarTest::tableThatIsNoRegularFileLeavesIcu_data() { NonRegularFile::addRows(); }

void ChineseLunarCalendarTest::tableThatIsNoRegularFileLeavesIcu()
{
    QFETCH(QString, kind);
    FixtureResources resources(*m_sim);
    const QString path = resources.path() + u"/calendar/lunar-months.txt"_qs;
    QVERIFY(NonRegularFile::make(kind, path));
    const ChineseLunarCalendar &calendar = ChineseLunarCalendar::shared();
    QVERIFY(!calendar.hasTable());
    QCOMPARE(m_sim->simConsole().lines().first(),
        u"ChineseLunarCalendar - 无法读取农历月份表: "_qs + path + u": "_qs + NonRegularFile::reason(kind));
    QCOMPARE(calendar.lunarDate(day(2024, 9, 17)), calendar.icuLunarDate(day(2024, 9, 17)));
}

void ChineseLunarCalendarTest::malformedTablesAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // empty: accepted

    const QByteArray y1900 = "1900 1900-01-31 8 0100101101101\n";
    const QByteArray y1901 = "1901 1901-02-19 0 010010101110\n";
    QTest::newRow("two good years") << "# comment\n\n" + y1900 + y1901 << QString();
    QTest::newRow("gap between years") << y1900 + "1901 1901-02-20 0 010010101110\n" << u"line 2"_qs;
    QTest::newRow("year skipped") << y1900 + "1902 1901-02-19 0 010010101110\n" << u"line 2"_qs;
    QTest::newRow("leap month without thirteen")
        << QByteArray("1900 1900-01-31 8 010010110110\n") << u"line 1"_qs;
    QTest::newRow("bad length") << QByteArray("1900 1900-01-31 0 01001011011x\n") << u"line 1"_qs;
    QTest::newRow("bad date") << QByteArray("1900 1900-02-30 0 010010110110\n") << u"line 1"_qs;
    QTest::newRow("missing field") << QByteArray("1900 1900-01-31 010010110110\n") << u"line 1"_qs;
    QTest::newRow("empty") << QByteArray("# nothing\n") << u"no months"_qs;
    // The check that years follow each other must not overflow past the largest int.
    QTest::newRow("huge year") << "2147483647 1900-01-31 8 0100101101101\n" + y1901 << u"line 1: bad year"_qs;
    QTest::newRow("year past four digits")
        << QByteArray("10000 1900-01-31 8 0100101101101\n") << u"line 1: bad year"_qs;
    QTest::newRow("year zero") << QByteArray("0 1900-01-31 8 0100101101101\n") << u"line 1: bad year"_qs;
    QTest::newRow("negative year") << QByteArray("-2147483648 1900-01-31 8 0100101101101\n")
                                   << u"line 1: bad year"_qs;
}

void ChineseLunarCalendarTest::malformedTablesAreRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString why;
    const std::optional<LunarMonthTable> table = LunarMonthTable::parse(text, &why);
    QCOMPARE(table.has_value(), error.isEmpty());
    // The accepted row has an empty `error`, which every string contains, so this check only bites
    // for the refused ones.
    QVERIFY2(why.contains(error), qPrintable(why));
    if (table) {
        // Thirteen months of 1900 and twelve of 1901.
        QCOMPARE(table->months().size(), std::size_t(25));
        // The eight months before it have four long and four short ones, 236 days in all, and 31
        // January plus 236 days is 24 September, the first day of the leap month.
        QCOMPARE(table->lunarDate(QDate(1900, 9, 24).toJulianDay())->isLeapMonth, true); // leap 8th
    }
}

QTEST_GUILESS_MAIN(ChineseLunarCalendarTest)
#include "chineselunarcalendartest.moc"
