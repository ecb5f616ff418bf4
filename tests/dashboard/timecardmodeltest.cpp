// The clock and date card's texts: the chips at the boundaries of the day's bands and of the
// seasons, the nearest holiday in whole calendar days, and that a second passing changes the
// digits only, looking nothing up.

#include "dashboard/timecardmodel.h"
#include "dashboardtestsupport.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QSignalSpy>
#include <QTest>

class TimeCardModelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void init() { m_sim = &installDashboardPlatform(); }
    void cleanup() { setTimeZone(m_zone); }

    void dayPeriodChips_data();
    void dayPeriodChips();
    void seasonChips_data();
    void seasonChips();
    void holidayChip_data();
    void holidayChip();
    void holidayCountIsWholeDaysAcrossDaylightSaving_data();
    void holidayCountIsWholeDaysAcrossDaylightSaving();
    void digitsDayBadgeAndLunarLine();
    void aSecondChangesOnlyTheDigits();
    void newTextsAtTheirOwnChanges();

private:
    static QDateTime at(int y, int m, int d, int h = 10, int min = 0, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
    }
    SimPlatform *m_sim = nullptr;
    QByteArray m_zone;
};

void TimeCardModelTest::dayPeriodChips_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::newRow("midnight") << QTime(0, 0) << u"Early Morning"_qs << u"moon.stars.fill"_qs;
    QTest::newRow("05:59:59") << QTime(5, 59, 59) << u"Early Morning"_qs << u"moon.stars.fill"_qs;
    QTest::newRow("06:00:00") << QTime(6, 0) << u"Morning"_qs << u"sunrise.fill"_qs;
    QTest::newRow("12:00:00") << QTime(12, 0) << u"Noon"_qs << u"sun.max.fill"_qs;
    QTest::newRow("12:59:59") << QTime(12, 59, 59) << u"Noon"_qs << u"sun.max.fill"_qs;
    QTest::newRow("13:00:00") << QTime(13, 0) << u"Afternoon"_qs << u"sun.and.horizon.fill"_qs;
    QTest::newRow("17:59:59") << QTime(17, 59, 59) << u"Afternoon"_qs << u"sun.and.horizon.fill"_qs;
    QTest::newRow("18:00:00") << QTime(18, 0) << u"Evening"_qs << u"moon.fill"_qs;
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << u"Evening"_qs << u"moon.fill"_qs;
}

void TimeCardModelTest::dayPeriodChips()
{
    QFETCH(QTime, time);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    TimeCardModel model;
    model.setCurrentTime(QDateTime(QDate(2025, 5, 20), time, Qt::LocalTime));
    QCOMPARE(model.dayPeriodName(), name);
    QCOMPARE(model.dayPeriodIcon(), icon);
}

void TimeCardModelTest::seasonChips_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::newRow("28 February") << QDate(2025, 2, 28) << u"Winter"_qs << u"snowflake"_qs;
    QTest::newRow("1 March") << QDate(2025, 3, 1) << u"Spring"_qs << u"leaf.fill"_qs;
    QTest::newRow("31 May") << QDate(2025, 5, 31) << u"Spring"_qs << u"leaf.fill"_qs;
    QTest::newRow("1 June") << QDate(2025, 6, 1) << u"Summer"_qs << u"sun.max.fill"_qs;
    QTest::newRow("31 August") << QDate(2025, 8, 31) << u"Summer"_qs << u"sun.max.fill"_qs;
    QTest::newRow("1 September") << QDate(2025, 9, 1) << u"Autumn"_qs << u"leaf.arrow.triangle.circlepath"_qs;
    QTest::newRow("30 November") << QDate(2025, 11, 30) << u"Autumn"_qs
                                 << u"leaf.arrow.triangle.circlepath"_qs;
    QTest::newRow("1 December") << QDate(2025, 12, 1) << u"Winter"_qs << u"snowflake"_qs;
}

void TimeCardModelTest::seasonChips()
{
    QFETCH(QDate, day);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    TimeCardModel model;
    model.setCurrentTime(QDateTime(day, QTime(23, 59, 59), Qt::LocalTime));
    QCOMPARE(model.seasonName(), name);
    QCOMPARE(model.seasonIcon(), icon);
}

void TimeCardModelTest::holidayChip_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::newRow("1 January") << QDate(2026, 1, 1) << u"Today is New Year's Day"_qs << u"sparkles"_qs;
    QTest::newRow("2 January") << QDate(2026, 1, 2) << u"Days until Valentine's Day: 43"_qs
                               << u"heart.fill"_qs;
    QTest::newRow("6 June") << QDate(2025, 6, 6) << u"Days until Teachers' Day: 96"_qs << u"book.fill"_qs;
    QTest::newRow("23 December") << QDate(2025, 12, 23) << u"Days until Christmas Eve: 1"_qs
                                 << u"gift.fill"_qs;
    QTest::newRow("24 December") << QDate(2025, 12, 24) << u"Today is Christmas Eve"_qs << u"gift.fill"_qs;
    QTest::newRow("25 December") << QDate(2025, 12, 25) << u"Today is Christmas Day"_qs << u"gift.fill"_qs;
    QTest::newRow("26 December") << QDate(2025, 12, 26) << u"Days until New Year's Eve: 5"_qs
                                 << u"fireworks"_qs;
    QTest::newRow("31 December") << QDate(2025, 12, 31) << u"Today is New Year's Eve"_qs << u"fireworks"_qs;
    // After the last holiday of a leap year's 29 February the next is in March.
    QTest::newRow("29 February") << QDate(2024, 2, 29) << u"Days until International Women's Day: 8"_qs
                                 << u"person.fill"_qs;
}

void TimeCardModelTest::holidayChip()
{
    QFETCH(QDate, day);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    TimeCardModel model;
    model.setCurrentTime(QDateTime(day, QTime(18, 30), Qt::LocalTime));
    QVERIFY(model.hasHoliday());
    QCOMPARE(model.holidayText(), text);
    QCOMPARE(model.holidayIcon(), icon);
}

void TimeCardModelTest::holidayCountIsWholeDaysAcrossDaylightSaving_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<QString>("key");
    // Summer time begins on 30 March 2025 in Berlin: a day of 23 hours lies in between.
    QTest::newRow("Berlin, spring, just after midnight")
        << QByteArray("Europe/Berlin") << at(2025, 3, 13, 0, 0, 1) << qint64(19) << u"date.holiday.fool"_qs;
    QTest::newRow("Berlin, spring, late evening")
        << QByteArray("Europe/Berlin") << at(2025, 3, 13, 23, 59, 59) << qint64(19)
        << u"date.holiday.fool"_qs;
    // It ends on 26 October 2025: a day of 25 hours.
    QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << at(2025, 10, 20, 23, 30) << qint64(11)
                                    << u"date.holiday.halloween"_qs;
    QTest::newRow("New York, spring")
        << QByteArray("America/New_York") << at(2025, 3, 9, 0, 15) << qint64(3) << u"date.holiday.arbor"_qs;
}

void TimeCardModelTest::holidayCountIsWholeDaysAcrossDaylightSaving()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, time);
    QFETCH(qint64, days);
    QFETCH(QString, key);
    setTimeZone(zone);
    // The time as an instant, read back in the zone set now.
    const QDateTime instant = QDateTime(time.date(), time.time(), Qt::LocalTime).toUTC();
    const std::optional<TimeCard::NextHoliday> next = TimeCard::nextHoliday(instant.toLocalTime().date());
    QVERIFY(next);
    QCOMPARE(next->daysRemaining, days);
    QCOMPARE(next->name, LanguageManager::localizedString(key));
    TimeCardModel model;
    model.setCurrentTime(instant);
    QVERIFY2(model.holidayText().endsWith(u": "_qs + QString::number(days)), qPrintable(model.holidayText()));
}

void TimeCardModelTest::digitsDayBadgeAndLunarLine()
{
    TimeCardModel model;
    model.setCurrentTime(at(2026, 2, 7, 9, 5, 3));
    QCOMPARE(model.hours(), u"09"_qs);
    QCOMPARE(model.minutes(), u"05"_qs);
    QCOMPARE(model.seconds(), u"03"_qs);
    QCOMPARE(model.dayText(), u"7"_qs);
    QCOMPARE(model.monthText(), u"Feb"_qs);
    QCOMPARE(model.weekdayText(), u"Saturday"_qs);
    QCOMPARE(model.festivalText(), QString());
    model.setCurrentTime(at(2026, 2, 17, 21, 0, 0));
    QCOMPARE(model.hours(), u"21"_qs);
    QCOMPARE(model.dayText(), u"17"_qs);
    QCOMPARE(model.lunarText(), u"Lunar 1st, 1st Month"_qs);
    QCOMPARE(model.festivalText(), u"Spring Festival"_qs);
}

void TimeCardModelTest::aSecondChangesOnlyTheDigits()
{
    TimeCardModel model;
    model.setCurrentTime(at(2025, 12, 24, 9, 41, 7));
    m_sim->simConsole().takeLines();
    QSignalSpy seconds(&model, &TimeCardModel::secondsChanged);
    QSignalSpy minutes(&model, &TimeCardModel::minutesChanged);
    QSignalSpy hours(&model, &TimeCardModel::hoursChanged);
    QSignalSpy dates(&model, &TimeCardModel::dateTextsChanged);
    QSignalSpy seasons(&model, &TimeCardModel::seasonChanged);
    QSignalSpy periods(&model, &TimeCardModel::dayPeriodChanged);
    QSignalSpy holidays(&model, &TimeCardModel::holidayChanged);
    for (int second = 8; second < 60; ++second)
        model.setCurrentTime(at(2025, 12, 24, 9, 41, second));
    model.setCurrentTime(at(2025, 12, 24, 9, 42, 0));
    QCOMPARE(seconds.count(), 53);
    QCOMPARE(minutes.count(), 1);
    QCOMPARE(hours.count(), 0);
    QCOMPARE(dates.count() + seasons.count() + periods.count() + holidays.count(), 0);
    // Nothing was looked up: the lookup writes two lines each time.
    QCOMPARE(m_sim->simConsole().lines(), QStringList());
}

void TimeCardModelTest::newTextsAtTheirOwnChanges()
{
    TimeCardModel model;
    model.setCurrentTime(at(2025, 12, 24, 11, 59, 59));
    m_sim->simConsole().takeLines();
    QSignalSpy dates(&model, &TimeCardModel::dateTextsChanged);
    QSignalSpy periods(&model, &TimeCardModel::dayPeriodChanged);
    QSignalSpy seasons(&model, &TimeCardModel::seasonChanged);

    // Noon: the time-of-day chip alone, one lookup.
    model.setCurrentTime(at(2025, 12, 24, 12, 0, 0));
    QCOMPARE(periods.count(), 1);
    QCOMPARE(dates.count(), 0);
    QCOMPARE(m_sim->simConsole().takeLines().size(), 2);
    QCOMPARE(model.dayPeriodName(), u"Noon"_qs);

    // Midnight: a new day (the date line and the holiday), a new band; the season stays.
    model.setCurrentTime(at(2025, 12, 25, 0, 0, 0));
    QCOMPARE(dates.count(), 1);
    QCOMPARE(periods.count(), 2);
    QCOMPARE(seasons.count(), 0);
    QCOMPARE(model.holidayText(), u"Today is Christmas Day"_qs);
    QVERIFY(!m_sim->simConsole().takeLines().isEmpty());

    // A language change looks every text up again, in the new language.
    m_sim->simDefaults().setObject(u"selectedLanguage"_qs, u"ja"_qs);
    LanguageManager::shared().applyLanguage();
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(model.dayPeriodName(), LanguageManager::localizedString(u"date.period.early_morning"_qs));
    QVERIFY(model.dayPeriodName() != u"Early Morning"_qs);
    QVERIFY(model.lunarText().startsWith(u"旧暦 "_qs));
    QCOMPARE(model.seasonName(), LanguageManager::localizedString(u"date.season.winter"_qs));
    QCOMPARE(seasons.count(), 1);
}

QTEST_MAIN(TimeCardModelTest)
#include "timecardmodeltest.moc"
