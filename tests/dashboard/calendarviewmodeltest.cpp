// The month calendar: the grid's shapes, month changes that clamp the day, the holiday chips and
// banner, the markers, the weekday headers by stored language, and that the row's clock moves
// the today mark only at a new day.

#include "dashboard/calendarviewmodel.h"
#include "dashboard/dailytipviewstate.h"
#include "dashboardtestsupport.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class CalendarViewModelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void init() { m_sim = &installDashboardPlatform(); }
    void cleanup() { setTimeZone(m_zone); }

    void monthShapes_data();
    void monthShapes();
    void changeMonthClampsTheDay_data();
    void changeMonthClampsTheDay();
    void holidayChipsOfAMonth();
    void bannerFollowsTheSelectedDay();
    void markers_data();
    void markers();
    void weekdayHeadersFollowTheStoredLanguage_data();
    void weekdayHeadersFollowTheStoredLanguage();
    void selectionAndTodayInTheGrid();

private:
    void setNow(const QDateTime &now) { m_sim->simClock().setNow(now); }
    [[nodiscard]] static int rowOf(const MonthGridModel &grid, QDate day)
    {
        for (std::size_t i = 0; i < grid.cells().size(); ++i) {
            if (grid.cells()[i].date == day)
                return int(i);
        }
        return -1;
    }
    void applyLanguage(const QString &stored, const QString &system)
    {
        m_sim->simLocale().setPreferredLanguages({system});
        m_sim->simDefaults().setObject(u"selectedLanguage"_qs, stored);
        LanguageManager::shared().applyLanguage();
        m_sim->simQueue().runUntilIdle();
    }

    SimPlatform *m_sim = nullptr;
    QByteArray m_zone;
};

void CalendarViewModelTest::monthShapes_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("trailing");
    QTest::addColumn<int>("cells");
    QTest::newRow("28-day February from a Sunday") << QDate(2026, 2, 10) << 0 << 0 << 28;
    QTest::newRow("31 days from a Sunday") << QDate(2026, 3, 31) << 0 << 4 << 35;
    QTest::newRow("31 days from a Saturday") << QDate(2026, 8, 1) << 6 << 5 << 42;
    QTest::newRow("leap February from a Thursday") << QDate(2024, 2, 29) << 4 << 2 << 35;
    QTest::newRow("30 days from a Friday") << QDate(2026, 5, 15) << 5 << 6 << 42;
}

void CalendarViewModelTest::monthShapes()
{
    QFETCH(QDate, day);
    QFETCH(int, leading);
    QFETCH(int, trailing);
    QFETCH(int, cells);
    const std::vector<std::optional<QDate>> grid = MonthCalendar::monthDays(day);
    QCOMPARE(int(grid.size()), cells);
    for (int i = 0; i < leading; ++i)
        QVERIFY(!grid[std::size_t(i)]);
    QCOMPARE(grid[std::size_t(leading)], QDate(day.year(), day.month(), 1));
    QCOMPARE(grid[std::size_t(cells - trailing - 1)], QDate(day.year(), day.month(), day.daysInMonth()));
    for (int i = cells - trailing; i < cells; ++i)
        QVERIFY(!grid[std::size_t(i)]);
}

void CalendarViewModelTest::changeMonthClampsTheDay_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDateTime>("to");
    const QTime time(15, 42, 9);
    QTest::newRow("31 January forward")
        << QDateTime(QDate(2025, 1, 31), time) << 1 << QDateTime(QDate(2025, 2, 28), time);
    QTest::newRow("31 March back") << QDateTime(QDate(2025, 3, 31), time) << -1
                                   << QDateTime(QDate(2025, 2, 28), time);
    QTest::newRow("31 March back, leap year")
        << QDateTime(QDate(2024, 3, 31), time) << -1 << QDateTime(QDate(2024, 2, 29), time);
    QTest::newRow("December forward")
        << QDateTime(QDate(2025, 12, 15), time) << 1 << QDateTime(QDate(2026, 1, 15), time);
}

void CalendarViewModelTest::changeMonthClampsTheDay()
{
    QFETCH(QDateTime, from);
    QFETCH(int, months);
    QFETCH(QDateTime, to);
    setNow(from);
    DailyTipViewState row;
    CalendarViewModel calendar;
    calendar.setRowState(&row);
    calendar.changeMonth(months);
    QCOMPARE(row.selectedDate(), to);
    QCOMPARE(calendar.days()->selected(), to.date());
}

void CalendarViewModelTest::holidayChipsOfAMonth()
{
    setNow(QDateTime(QDate(2025, 12, 3), QTime(10, 0)));
    DailyTipViewState row;
    CalendarViewModel calendar;
    calendar.setRowState(&row);
    QCOMPARE(calendar.title(), u"December 2025"_qs);
    const QVariantList chips = calendar.holidays();
    QCOMPARE(chips.size(), 3);
    QCOMPARE(chips[0].toMap()[u"day"_qs].toInt(), 24);
    QCOMPARE(chips[1].toMap()[u"day"_qs].toInt(), 25);
    QCOMPARE(chips[2].toMap()[u"day"_qs].toInt(), 31);
    QCOMPARE(chips[0].toMap()[u"dayText"_qs].toString(), u"24日"_qs);
    QCOMPARE(chips[2].toMap()[u"name"_qs].toString(), u"New Year's Eve"_qs);
    QCOMPARE(chips[2].toMap()[u"colorName"_qs].toString(), u"orange"_qs);
    QSignalSpy month(&calendar, &CalendarViewModel::monthChanged);
    calendar.changeMonth(-5); // July: no fixed holiday
    QCOMPARE(month.count(), 1);
    QVERIFY(calendar.holidays().isEmpty());
    calendar.changeMonth(3); // October
    QCOMPARE(calendar.holidays()[0].toMap()[u"colorName"_qs].toString(), u"red"_qs);
}

void CalendarViewModelTest::bannerFollowsTheSelectedDay()
{
    setNow(QDateTime(QDate(2025, 10, 1), QTime(8, 0)));
    DailyTipViewState row;
    CalendarViewModel calendar;
    calendar.setRowState(&row);
    QVERIFY(calendar.hasBanner());
    QCOMPARE(calendar.bannerName(), u"National Day"_qs);
    QCOMPARE(calendar.bannerIcon(), u"flag.fill"_qs);
    QCOMPARE(calendar.bannerColorName(), u"red"_qs);
    QCOMPARE(calendar.bannerLunarText(), u"Lunar 10th, 8th Month"_qs);
    // Another day of the month: the banner goes, the grid stays.
    QSignalSpy month(&calendar, &CalendarViewModel::monthChanged);
    calendar.selectDate(QDateTime(QDate(2025, 10, 2), QTime(17, 3)));
    QCOMPARE(row.selectedDate(), QDateTime(QDate(2025, 10, 2), QTime(0, 0)));
    QVERIFY(!calendar.hasBanner());
    QCOMPARE(month.count(), 0);
    // The Mid-Autumn Festival of 2025 (6 October) is a lunar festival only: no banner.
    calendar.selectDate(QDateTime(QDate(2025, 10, 6), QTime()));
    QVERIFY(!calendar.hasBanner());
    calendar.selectDate(QDateTime(QDate(2025, 10, 31), QTime()));
    QCOMPARE(calendar.bannerName(), u"Halloween"_qs);
    QCOMPARE(calendar.bannerColorName(), u"orange"_qs);
}

void CalendarViewModelTest::markers_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("hasMarker");
    QTest::addColumn<QString>("color");
    // Valentine's Day and the Lantern Festival; National Day and the Mid-Autumn Festival.
    QTest::newRow("2014-02-14") << QDate(2014, 2, 14) << true << u"red"_qs;
    QTest::newRow("2020-10-01") << QDate(2020, 10, 1) << true << u"red"_qs;
    QTest::newRow("fixed holiday alone") << QDate(2025, 2, 14) << true << u"pink"_qs;
    QTest::newRow("lunar festival alone") << QDate(2025, 10, 6) << true << u"red"_qs;
    QTest::newRow("Arbor Day") << QDate(2025, 3, 12) << true << u"green"_qs;
    QTest::newRow("ordinary day") << QDate(2025, 3, 13) << false << u"orange"_qs;
}

void CalendarViewModelTest::markers()
{
    QFETCH(QDate, day);
    QFETCH(bool, hasMarker);
    QFETCH(QString, color);
    setNow(QDateTime(day, QTime(12, 0)));
    DailyTipViewState row;
    CalendarViewModel calendar;
    calendar.setRowState(&row);
    MonthGridModel &grid = *calendar.days();
    QAbstractItemModelTester tester(&grid);
    const QModelIndex cell = grid.index(rowOf(grid, day));
    QCOMPARE(cell.data(MonthGridModel::hasMarkerRole).toBool(), hasMarker);
    QCOMPARE(cell.data(MonthGridModel::markerColorRole).toString(), color);
    QCOMPARE(cell.data(MonthGridModel::dayNumberRole).toString(), QString::number(day.day()));
}

void CalendarViewModelTest::weekdayHeadersFollowTheStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("headers");
    const QStringList chinese{u"日"_qs, u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs, u"六"_qs};
    QTest::newRow("en") << u"en"_qs << u"ja-JP"_qs
                        << QStringList{
                               u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs};
    QTest::newRow("ja") << u"ja"_qs << u"en-US"_qs
                        << QStringList{u"日"_qs, u"月"_qs, u"火"_qs, u"水"_qs, u"木"_qs, u"金"_qs, u"土"_qs};
    QTest::newRow("system on English") << u"system"_qs << u"en-US"_qs << chinese;
    QTest::newRow("system on Japanese") << u"system"_qs << u"ja-JP"_qs << chinese;
}

void CalendarViewModelTest::weekdayHeadersFollowTheStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QStringList, headers);
    setNow(QDateTime(QDate(2025, 4, 9), QTime(12, 0)));
    DailyTipViewState row;
    CalendarViewModel calendar;
    calendar.setRowState(&row);
    QSignalSpy changed(&calendar, &CalendarViewModel::weekdaySymbolsChanged);
    applyLanguage(stored, system);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(calendar.weekdaySymbols(), headers);
}

void CalendarViewModelTest::selectionAndTodayInTheGrid()
{
    setNow(QDateTime(QDate(2025, 4, 30), QTime(23, 59, 58)));
    DailyTipViewState row;
    CalendarViewModel calendar;
    calendar.setRowState(&row);
    MonthGridModel &grid = *calendar.days();
    QAbstractItemModelTester tester(&grid);
    const QModelIndex today = grid.index(rowOf(grid, QDate(2025, 4, 30)));
    QVERIFY(today.data(MonthGridModel::isSelectedRole).toBool());
    QVERIFY(today.data(MonthGridModel::isTodayRole).toBool());

    calendar.selectDate(QDateTime(QDate(2025, 4, 3), QTime(9, 0)));
    const QModelIndex third = grid.index(rowOf(grid, QDate(2025, 4, 3)));
    QVERIFY(third.data(MonthGridModel::isSelectedRole).toBool());
    QVERIFY(!today.data(MonthGridModel::isSelectedRole).toBool());

    // Ticks within the day change nothing and look nothing up.
    m_sim->simConsole().takeLines();
    QSignalSpy cells(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    m_sim->simQueue().advance(1.0);
    QCOMPARE(cells.count(), 0);
    QCOMPARE(m_sim->simConsole().lines(), QStringList());
    // Past midnight the today mark leaves 30 April (1 May is another month, not shown); the
    // selection and the month stay.
    m_sim->simQueue().advance(2.0);
    QVERIFY(!today.data(MonthGridModel::isTodayRole).toBool());
    QCOMPARE(cells.count(), 1);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(row.selectedDate().date(), QDate(2025, 4, 3));
    QCOMPARE(m_sim->simConsole().lines(), QStringList());
}

QTEST_MAIN(CalendarViewModelTest)
#include "calendarviewmodeltest.moc"
