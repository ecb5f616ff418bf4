/*
 * Exercises the usage statistics: which stored records fall in the chosen range, how they are
 * ranked and grouped, and what a save keeps. A test sets the time zone and the simulated clock,
 * writes records and range to the defaults, and then calls `ShortcutStats::shared()`, whose first
 * call loads the records. Times are doubles in seconds, while ranges count calendar days in local
 * time, which is why several cases cross a clock change. The time zone belongs to the whole
 * process and not to the simulated platform, so it is put back separately after each test.
 */
#include "engine/shortcutstats.h"
#include "engine/shortcutservice.h"
#include "language/languagemanager.h"
#include "platform/clock.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// `tzset()` makes the C library read `TZ` again; without it a changed variable might not reach
// conversions to local time.
void setTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Interprets the wall time in the zone in force at the moment of the call, so `setTimeZone()` has
// to come first.
double localTime(int y, int m, int d, int h, int min, int s)
{
    return ReferenceTime::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime));
}

// Takes a list of pairs rather than a map, so that one shortcut can occur many times and the order
// is kept. The ids come out in lower case, unlike the ones `recordUsage()` makes.
QByteArray storedRecords(const QList<QPair<QString, double>> &records)
{
    QJsonArray array;
    for (const auto &[shortcutId, timestamp] : records) {
        array.append(QJsonObject{{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {u"shortcutId"_s, shortcutId}, {u"timestamp"_s, timestamp}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
} // namespace

class ShortcutStatsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sim = &SimPlatform::install(); }
    // Runs after every test and data row, so a zone set by one of them does not carry over to the
    // next.
    void cleanup() { setTimeZone(m_zone); }
    // Runs once, before the first `init()`, while `TZ` still has the value the process started
    // with.
    void initTestCase() { m_zone = qgetenv("TZ"); }

    // The range starts at local midnight `range` days before today, whatever the clocks did.
    void rangeStartsAtLocalMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now"); // local
        QTest::addColumn<qint64>("range");
        QTest::addColumn<QDateTime>("firstIn"); // local; one second before it is out
        // The rows are built before the test switches zones, so only the date and wall time count
        // here. The test applies local time again once the row's zone is set.
        const auto at = [](int y, int m, int d, int h, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min));
        };
        // Seven days before 10 March is 3 March, so the range covers eight calendar days including
        // today.
        QTest::newRow("7 days, no change")
            << "Asia/Shanghai"_ba << at(2026, 3, 10, 15) << qint64(7) << at(2026, 3, 3, 0);
        // One day in this span has 23 hours. Subtracting 7 × 86400 seconds from midnight on 10
        // March would land at 23:00 on 2 March, an hour too early, and let the "out" record in.
        QTest::newRow("7 days over spring forward")
            << "America/New_York"_ba << at(2026, 3, 10, 15) << qint64(7) << at(2026, 3, 3, 0);
        // The opposite case, with a 25-hour day. A fixed number of seconds would land at 01:00 on
        // 27 October and lose the "in" record at midnight.
        QTest::newRow("7 days over fall back")
            << "America/New_York"_ba << at(2026, 11, 3, 0, 30) << qint64(7) << at(2026, 10, 27, 0);
        QTest::newRow("30 days over spring forward")
            << "Europe/Berlin"_ba << at(2026, 4, 2, 9) << qint64(30) << at(2026, 3, 3, 0);
        // Clocks jump from 00:00 to 01:00 here: that day starts at 01:00.
        QTest::newRow("day without a midnight")
            << "America/Havana"_ba << at(2026, 3, 9, 12) << qint64(1) << at(2026, 3, 8, 1);
        // Now is exactly the start of the range, so the boundary itself must count as inside. The
        // record an hour later is then in the future and still expected, so now is not an upper
        // limit.
        QTest::newRow("range 0 is today")
            << "Europe/Berlin"_ba << at(2026, 3, 10, 0, 0) << qint64(0) << at(2026, 3, 10, 0);
        // Crosses the end of the year: 5 January less 14 days is 22 December.
        QTest::newRow("range 14") << "Asia/Tokyo"_ba << at(2026, 1, 5, 23, 59) << qint64(14)
                                  << at(2025, 12, 22, 0);
    }

    void rangeStartsAtLocalMidnight()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(qint64, range);
        QFETCH(QDateTime, firstIn);
        setTimeZone(zone);
        now.setTimeSpec(Qt::LocalTime);
        firstIn.setTimeSpec(Qt::LocalTime);
        // Guards the table itself: a wall time skipped by a clock change would not be a usable
        // expectation.
        QVERIFY(firstIn.isValid());
        m_sim->simClock().setNow(now);
        const double first = ReferenceTime::fromDateTime(firstIn);
        // The first two records sit on the boundary and one second before it, so an error of a
        // second or more in the start shows up.
        m_sim->simDefaults().setData(kUsageRecordsDefaultsKey,
            storedRecords({{u"in"_s, first}, {u"out"_s, first - 1}, {u"now"_s, first + 3600}}));
        m_sim->simDefaults().setInteger(kStatsTimeRangeDefaultsKey, range);

        const auto inRange = ShortcutStats::shared().recordsInRange();
        QStringList ids;
        for (const auto &r : inRange)
            ids.append(r.shortcutId);
        QCOMPARE(ids, QStringList({u"in"_s, u"now"_s}));
    }

    // The three records lie at now, one day ago and far in the past. Absent means 7 days and finds
    // two of them; -1 starts the range tomorrow and finds none, not even the one at now.
    void extremeRangesClampInsteadOfFailing_data()
    {
        QTest::addColumn<qint64>("range");
        QTest::addColumn<int>("count");
        QTest::newRow("absent key: 7") << qint64(-99) << 2;
        QTest::newRow("negative: from tomorrow") << qint64(-1) << 0;
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 3;
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 0;
    }

    void extremeRangesClampInsteadOfFailing()
    {
        QFETCH(qint64, range);
        QFETCH(int, count);
        const double now = m_sim->clock().now();
        // -1e12 seconds is more than 31,000 years back, so the largest range has to reach further
        // than that instead of overflowing.
        m_sim->simDefaults().setData(
            kUsageRecordsDefaultsKey, storedRecords({{u"a"_s, now}, {u"b"_s, now - 86400}, {u"c"_s, -1e12}}));
        // -99 is a marker of this table for leaving the key unset; it is not stored as a range.
        if (range != -99)
            m_sim->simDefaults().setInteger(kStatsTimeRangeDefaultsKey, range);
        QCOMPARE(ShortcutStats::shared().recordsInRange().size(), count);
        // Each record has its own shortcut id, so the number of different shortcuts equals the
        // number of records in range.
        QCOMPARE(ShortcutStats::shared().uniqueShortcutCount(), qint64(count));
    }

    // What is written and what is shown follow different limits. Saving keeps 30 days back from
    // local midnight, here from 8 February 00:00, while the range of 60 still shows older records
    // loaded in this run.
    void savedRecordsStartAtMidnightThirtyDaysBack()
    {
        setTimeZone("Europe/Berlin");
        m_sim->simClock().setNow(localTime(2026, 3, 10, 15, 0, 0));
        const double oldestKept = localTime(2026, 2, 8, 0, 0, 0);
        m_sim->simDefaults().setData(
            kUsageRecordsDefaultsKey, storedRecords({{u"old"_s, oldestKept - 0.5}, {u"kept"_s, oldestKept}}));
        m_sim->simDefaults().setInteger(kStatsTimeRangeDefaultsKey, 60);
        ShortcutStats &stats = ShortcutStats::shared();
        QSignalSpy changed(&stats, &ShortcutStats::usageRecordsChanged);

        // The seconds parameter is an int, so the fraction comes from the 0.25 added outside and
        // now is 15:00:00.25. The stored timestamp must keep that fraction.
        m_sim->simClock().setNow(localTime(2026, 3, 10, 15, 0, 0.25) + 0.25);
        stats.recordUsage(u"new"_s);
        QCOMPARE(changed.count(), 1);

        const QJsonArray stored
            = QJsonDocument::fromJson(*m_sim->simDefaults().data(kUsageRecordsDefaultsKey)).array();
        // Of the three records in memory "old" is left out, because it lies half a second before
        // the limit. "kept" lies exactly on it and stays.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0)[u"shortcutId"_s].toString(), u"kept"_s);
        const QJsonObject added = stored.at(1).toObject();
        QStringList keys = added.keys();
        QCOMPARE(keys, QStringList({u"id"_s, u"shortcutId"_s, u"timestamp"_s}));
        // Text equal to its own upper case has no lower-case letters, which is the form expected
        // of new ids.
        QCOMPARE(added[u"id"_s].toString(), added[u"id"_s].toString().toUpper());
        QCOMPARE(added[u"timestamp"_s].toDouble(), m_sim->clock().now());
        // Not written, but this run still counts it.
        QCOMPARE(stats.usageRecords().size(), 3);
        QCOMPARE(stats.recordsInRange().size(), 3);
    }

    void topShortcutsByCount()
    {
        const double now = m_sim->clock().now();
        QList<QPair<QString, double>> records;
        // Gives A five uses and B and C three each. B comes first in the list, so a result in
        // order of first use would fail.
        for (const char *id : {"B", "A", "C", "A", "B", "A", "C", "A", "B", "A", "C"})
            records.append({QString::fromLatin1(id), now});
        m_sim->simDefaults().setData(kUsageRecordsDefaultsKey, storedRecords(records));
        const ShortcutStats &stats = ShortcutStats::shared();

        // The argument is an upper limit: asking for 5 returns the 3 shortcuts there are.
        const auto top = stats.topShortcuts(5);
        QCOMPARE(top.size(), 3);
        QCOMPARE(top.at(0), qMakePair(u"A"_s, qint64(5)));
        QCOMPARE(top.at(1).second, qint64(3));
        QCOMPARE(top.at(2).second, qint64(3));
        // B and C tie, and their order is left open, so they are compared as a set.
        QCOMPARE(QSet<QString>({top.at(1).first, top.at(2).first}), QSet<QString>({u"B"_s, u"C"_s}));
        QCOMPARE(stats.topShortcuts(1), (QList<QPair<QString, qint64>>{{u"A"_s, 5}}));
        QVERIFY(stats.topShortcuts(0).isEmpty());
        // A negative limit gives an empty list, the same as 0.
        QVERIFY(stats.topShortcuts(-3).isEmpty());
        QCOMPARE(stats.uniqueShortcutCount(), qint64(3));
    }

    // A category can be found only through a shortcut that still exists. Of the seven records
    // three are for the website, one is for the system action and three are for an id no shortcut
    // has, so those last three reach no row.
    void categoriesCountStoredShortcutsOnly()
    {
        // Category names are localized, so the language is fixed before any are compared.
        LanguageManager::shared().setSelectedLanguage(u"en"_s);
        ShortcutService &service = ShortcutService::shared();
        service.addShortcut({u"Command"_s, u"T"_s}, ShortcutAction::openApplication(u"/usr/bin/true"_s));
        service.addShortcut({u"Command"_s, u"W"_s}, ShortcutAction::openWebsite(u"https://example.org"_s));
        service.addShortcut(
            {u"Command"_s, u"L"_s}, ShortcutAction::systemAction(SystemActionType::lockScreen));
        const QString app = service.shortcuts().at(0).id;
        const QString web = service.shortcuts().at(1).id;
        const QString sys = service.shortcuts().at(2).id;
        const double now = m_sim->clock().now();
        m_sim->simDefaults().setData(kUsageRecordsDefaultsKey,
            storedRecords({{web, now}, {u"deleted"_s, now}, {sys, now}, {web, now}, {u"deleted"_s, now},
                {u"deleted"_s, now}, {web, now}}));
        const ShortcutStats &stats = ShortcutStats::shared();

        const auto rows = stats.categoryData();
        // The application shortcut has no records and gets no row. The rows come with the larger
        // count first, 3 before 1.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).category, LanguageManager::localizedString(u"stats.icon.category.website"_s));
        QCOMPARE(rows.at(0).count, qint64(3));
        QCOMPARE(rows.at(1).category, LanguageManager::localizedString(u"stats.icon.category.system"_s));
        QCOMPARE(rows.at(1).count, qint64(1));
        // A lookup that only handed back its key would satisfy the comparisons above; this shows
        // that a real text was found.
        QVERIFY(rows.at(0).category != u"stats.icon.category.website"_s);
        QVERIFY(rows.at(0).id != rows.at(1).id);
        QVERIFY(rows.at(0).color != rows.at(1).color);
        // The deleted shortcut still counts where no shortcut is needed.
        QCOMPARE(stats.recordsInRange().size(), 7);
        QCOMPARE(stats.uniqueShortcutCount(), qint64(3));
        Q_UNUSED(app);

        // The records are untouched, yet the rows disappear, so the categories are worked out from
        // the service's current list at each call.
        service.setShortcuts({});
        QVERIFY(stats.categoryData().isEmpty());
    }

    // `reported` tells whether loading should write a line to the console. Only an unreadable
    // value does; an absent one and an empty array stay silent.
    void loading_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("reported");
        QTest::newRow("nothing stored") << QVariant() << 0 << false;
        QTest::newRow("empty array") << QVariant("[]"_ba) << 0 << false;
        QTest::newRow("lower-case id") << QVariant(
            R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","shortcutId":"S","timestamp":1.5}])"_ba)
                                       << 1 << false;
        QTest::newRow("no timestamp")
            << QVariant(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","shortcutId":"S"}])"_ba) << 0
            << true;
        // `QUuid` itself parses text with braces, so refusing this id takes a stricter check than
        // that parser.
        QTest::newRow("id is no UUID") << QVariant(
            R"([{"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","shortcutId":"S","timestamp":1}])"_ba)
                                       << 0 << true;
        QTest::newRow("not JSON") << QVariant("[{"_ba) << 0 << true;
    }

    void loading()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, count);
        QFETCH(bool, reported);
        if (stored.isValid())
            m_sim->simDefaults().setObject(kUsageRecordsDefaultsKey, stored);
        QCOMPARE(ShortcutStats::shared().usageRecords().size(), count);
        const QStringList lines = m_sim->simConsole().lines();
        // Compares the number of all console lines, so any other message during loading fails the
        // test too.
        QCOMPARE(lines.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY(lines.first().startsWith(u"无法加载快捷键使用记录: "_s));
    }

    // The first `recordUsage()` saves, and has to move the unreadable bytes aside before it
    // writes. By the second call the stored value is readable, so no copy number 2 may appear and
    // both new records are stored.
    void unreadableRecordsAreKeptAsideBeforeTheNextSave()
    {
        const QByteArray raw = R"([{"id":"not-a-uuid","shortcutId":"S","timestamp":1}])"_ba;
        m_sim->simDefaults().setData(kUsageRecordsDefaultsKey, raw);
        ShortcutStats &stats = ShortcutStats::shared();
        stats.recordUsage(u"S"_s);
        stats.recordUsage(u"S"_s);
        QCOMPARE(m_sim->simDefaults().data(u"shortcutUsageRecords.unreadable-1"_s),
            std::optional<QByteArray>(raw));
        QVERIFY(!m_sim->simDefaults().contains(u"shortcutUsageRecords.unreadable-2"_s));
        QCOMPARE(
            QJsonDocument::fromJson(*m_sim->simDefaults().data(kUsageRecordsDefaultsKey)).array().size(), 2);
    }

private:
    SimPlatform *m_sim = nullptr;
    // The `TZ` value read in `initTestCase()` and handed back to `setTimeZone()` after each test.
    QByteArray m_zone;
};

QTEST_GUILESS_MAIN(ShortcutStatsTest)
#include "shortcutstatstest.moc"
