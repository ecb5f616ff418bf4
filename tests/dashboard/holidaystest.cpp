/*
 * Checks the path from a date to a holiday's translated name, and from that name to its icon and
 * tint. The lookups by name match the text against the translations of the current language, so a
 * name is only good for the language it was made in. The dot colour starts from the date but is
 * expected to agree with the tint found for that day's name. Tests first store a language and then
 * call the static lookups; some swap in string tables of their own to create shared or absent
 * translations.
 */
#include "dashboard/holidays.h"
#include "dashboardtestsupport.h"
#include "kit/symbols.h"
#include "language/languagemanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QTest>

// Lets NamedColor be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(NamedColor)

class HolidaysTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_sim = &SimPlatform::install(); }

    void dates_data();
    void dates();
    void everyRowFindsItsSymbolAndTint_data();
    void everyRowFindsItsSymbolAndTint();
    void otherTextsGetTheDefaults();
    void sharedTextsFollowEachLookupsOwnOrder();
    void missingTranslationsStillFindTheRow();
    void namesFollowTheLanguageAtEachCall();

private:
    // Storing the value is enough here: the lookups read the language when they are called, so no
    // applying and no draining of a queue is needed.
    void setLanguage(const QString &code)
    {
        m_sim->simDefaults().setObject(QStringLiteral("selectedLanguage"), code);
    }
    SimPlatform *m_sim = nullptr;
};

// The rows cover both sides of the turn of the year and two days without a holiday, one of them 29
// February. Orange is the dot for plain days but also for Christmas and New Year's Eve, so the
// colour alone does not tell whether a day is a holiday.
void HolidaysTest::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name"); // English; empty: none
    QTest::addColumn<QString>("icon");
    QTest::addColumn<NamedColor>("dot");

    QTest::newRow("31 December") << QDate(2025, 12, 31) << u"New Year's Eve"_qs << u"fireworks"_qs
                                 << NamedColor::orange;
    QTest::newRow("1 January") << QDate(2026, 1, 1) << u"New Year's Day"_qs << u"sparkles"_qs
                               << NamedColor::red;
    QTest::newRow("24 December") << QDate(2025, 12, 24) << u"Christmas Eve"_qs << u"gift.fill"_qs
                                 << NamedColor::orange;
    QTest::newRow("25 December") << QDate(2025, 12, 25) << u"Christmas Day"_qs << u"gift.fill"_qs
                                 << NamedColor::orange;
    QTest::newRow("4 May") << QDate(2025, 5, 4) << u"Youth Day"_qs << u"flame.fill"_qs << NamedColor::blue;
    QTest::newRow("29 February") << QDate(2024, 2, 29) << QString() << u"calendar"_qs << NamedColor::orange;
    QTest::newRow("2 January") << QDate(2026, 1, 2) << QString() << u"calendar"_qs << NamedColor::orange;
}

void HolidaysTest::dates()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(NamedColor, dot);
    setLanguage(QStringLiteral("en"));
    const std::optional<QString> found = Holidays::holidayName(date);
    // Presence is compared separately, because value_or() below would make a present but empty
    // name look like none. The empty text then goes on to holidayIcon(), which answers with the
    // default "calendar".
    QCOMPARE(found.has_value(), !name.isEmpty());
    QCOMPARE(found.value_or(QString()), name);
    QCOMPARE(Holidays::holidayIcon(found.value_or(QString())), icon);
    QCOMPARE(Holidays::holidayDotColor(date), dot);
}

void HolidaysTest::everyRowFindsItsSymbolAndTint_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_qs;
    QTest::newRow("zh-Hans") << u"zh-Hans"_qs;
    QTest::newRow("ja") << u"ja"_qs;
}

void HolidaysTest::everyRowFindsItsSymbolAndTint()
{
    QFETCH(QString, language);
    setLanguage(language);
    QSet<QString> names;
    for (const FixedHoliday &holiday : fixedHolidays()) {
        // The table holds month and day only, so the year is free; 2024 is a leap year, in which
        // each calendar day exists.
        const std::optional<QString> name = Holidays::holidayName(QDate(2024, holiday.month, holiday.day));
        QVERIFY(name);
        // A text without a translation comes back as its key, so equality here means the shipped
        // table lacks this holiday.
        QVERIFY2(*name != holiday.key, qPrintable(*name)); // translated
        names.insert(*name);
        QCOMPARE(Holidays::holidayIcon(*name), holiday.icon.toString());
        QCOMPARE(Holidays::holidayColor(*name), holiday.color);
        // An icon name that the symbol set does not know would draw nothing, even though the
        // lookup itself succeeds.
        QVERIFY2(!Symbols::glyph(holiday.icon).isEmpty(), qPrintable(holiday.icon.toString()));
    }
    // Counts distinct texts. Two holidays translated alike would make the set smaller than 17, and
    // a lookup by name could then no longer tell their rows apart.
    QCOMPARE(names.size(), 17);
}

void HolidaysTest::otherTextsGetTheDefaults()
{
    setLanguage(QStringLiteral("en"));
    // A null text, a day outside the table and something shaped like a key: none equals a
    // holiday's text, so each falls through to the defaults.
    for (const QString &text : {QString(), u"Boxing Day"_qs, u"date.holiday.unknown"_qs}) {
        QCOMPARE(Holidays::holidayIcon(text), u"calendar"_qs);
        QCOMPARE(Holidays::holidayColor(text), NamedColor::orange);
    }
}

// Children's Day comes first in the table, World Environment Day first among the tints.
void HolidaysTest::sharedTextsFollowEachLookupsOwnOrder()
{
    FixtureResources resources(*m_sim);
    resources.writeTable(QStringLiteral("en"),
        {{u"date.holiday.children"_qs, u"Family Day"_qs},
            {u"date.holiday.environment"_qs, u"Family Day"_qs}});
    setLanguage(QStringLiteral("en"));
    // One text matches two rows and the two lookups choose differently: the icon is that of
    // Children's Day, the tint that of World Environment Day. Sorting either order to match the
    // other would change what users see.
    QCOMPARE(Holidays::holidayIcon(u"Family Day"_qs), u"figure.and.child.holdinghands"_qs);
    QCOMPARE(Holidays::holidayColor(u"Family Day"_qs), NamedColor::green);
    // 1 June is Children's Day, yet the dot is green, so it is found through the day's text and
    // the order of the tints, not taken from the date's own row.
    QCOMPARE(Holidays::holidayDotColor(QDate(2025, 6, 1)), NamedColor::green);
}

void HolidaysTest::missingTranslationsStillFindTheRow()
{
    FixtureResources resources(*m_sim);
    // The table exists but is empty, so each lookup of a text yields the key itself. The search by
    // name meets the same keys, which is why "date.holiday.national" still leads to its flag and
    // red tint.
    resources.writeTable(QStringLiteral("en"), {});
    setLanguage(QStringLiteral("en"));
    const std::optional<QString> name = Holidays::holidayName(QDate(2025, 10, 1));
    QCOMPARE(name, u"date.holiday.national"_qs);
    QCOMPARE(Holidays::holidayIcon(*name), u"flag.fill"_qs);
    QCOMPARE(Holidays::holidayColor(*name), NamedColor::red);
}

void HolidaysTest::namesFollowTheLanguageAtEachCall()
{
    const QDate labour(2025, 5, 1);
    setLanguage(QStringLiteral("zh-Hans"));
    // Kept across the change of language below, to show that the old text stops matching. value()
    // throws if the date has no holiday, so a missing row cannot pass unnoticed.
    const QString chinese = Holidays::holidayName(labour).value();
    setLanguage(QStringLiteral("ja"));
    const QString japanese = Holidays::holidayName(labour).value();
    QCOMPARE(chinese, u"劳动节"_qs);
    QCOMPARE(japanese, u"メーデー"_qs);
    QCOMPARE(Holidays::holidayIcon(japanese), u"hammer.fill"_qs);
    // A name of the other language is no holiday name any more.
    QCOMPARE(Holidays::holidayIcon(chinese), u"calendar"_qs);
}

QTEST_GUILESS_MAIN(HolidaysTest)
#include "holidaystest.moc"
