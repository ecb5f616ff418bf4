// The figures of the usage statistics card on fixtures of records: the tiles, the daily average
// and its divisor, the most used kind, the symbol tables, the top five by shortcut id as rows
// that move rather than reset, the stored range, the figures worked out once per change, and
// translations whose use-count template is wrong.

#include "statsfixture.h"

#include "screens/stats/shortcutstatsviewmodel.h"
#include "screens/stats/statsfigures.h"

#include "language/languagemanager.h"
#include "platform/linux/linuxdesktopkeys.h"
#include "platform/resources.h"
#include "platform/sim/simmainqueue.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Counts = QList<QPair<QString, int>>;

namespace {

QStringList rowIds(const TopShortcutsModel &model)
{
    QStringList ids;
    for (const TopShortcutsModel::Row &row : model.rows())
        ids.append(row.shortcutId);
    return ids;
}

// How many times each key was looked up, from the lookup's console lines.
int lookupsOf(const QStringList &lines, const QString &key)
{
    int count = 0;
    for (const QString &line : lines)
        count += line.startsWith(u"本地化调试 - "_s) && line.endsWith(u", 正在本地化: "_s + key) ? 1 : 0;
    return count;
}

} // namespace

class ShortcutStatsViewModelTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tilesOnFixtures_data();
    void tilesOnFixtures();
    void dailyAverageDivisor_data();
    void dailyAverageDivisor();
    void mostUsedKindKeepsTheFirstOfATie();
    void categoryIcons_data();
    void categoryIcons();
    void keySymbols_data();
    void keySymbols();
    void actionIconsAreTheListsOwn();
    void topFiveOfSevenWithShares();
    void sharesOfTheTotal_data();
    void sharesOfTheTotal();
    void deletedShortcutLeavesAGap();
    void recordWhileShownMovesRows();
    void recordLiftsASixthIntoTheTopFive();
    void pickedRangeIsStoredAndReopened();
    void oneFiringComputesOnce();
    void languageChangeComputesOnce();
    void hostileUsageTemplates_data();
    void hostileUsageTemplates();

private:
    // Loads `counts` of the seven fixture shortcuts (records seconds apart, just before now), `range`
    // stored, then makes the card's view model.
    ShortcutStatsViewModel &open(const QList<QPair<QString, int>> &counts, std::optional<qint64> range = {},
        QList<Shortcut> shortcuts = StatsFixture::sevenShortcuts());

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<ShortcutStatsViewModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void ShortcutStatsViewModelTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simClock().setNow(QDateTime(QDate(2027, 3, 10), QTime(15, 0), Qt::LocalTime));
}

void ShortcutStatsViewModelTest::cleanup()
{
    m_tester.reset();
    m_model.reset();
}

ShortcutStatsViewModel &ShortcutStatsViewModelTest::open(
    const QList<QPair<QString, int>> &counts, std::optional<qint64> range, QList<Shortcut> shortcuts)
{
    StatsFixture::store(*m_sim, shortcuts, StatsFixture::recentRecords(counts));
    if (range)
        m_sim->simDefaults().setInteger(kStatsTimeRangeDefaultsKey, *range);
    (void)LanguageManager::shared();
    m_sim->simQueue().runUntilIdle();
    m_model = std::make_unique<ShortcutStatsViewModel>();
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model->topShortcuts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    return *m_model;
}

void ShortcutStatsViewModelTest::tilesOnFixtures_data()
{
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<qint64>("range");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("unique");
    QTest::addColumn<qint64>("average");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("icon");
    QTest::newRow("no records") << Counts{} << qint64(7) << qint64(0) << qint64(0) << qint64(0) << u"未知"_s
                                << u"questionmark.circle.fill"_s;
    QTest::newRow("20 records over 7 days") << Counts{{u"s1"_s, 12}, {u"s3"_s, 8}} << qint64(7) << qint64(20)
                                            << qint64(2) << qint64(2) << u"Applications"_s << u"app.fill"_s;
    QTest::newRow("6 records over 7 days") << Counts{{u"s2"_s, 6}} << qint64(7) << qint64(6) << qint64(1)
                                           << qint64(0) << u"Websites"_s << u"globe"_s;
    QTest::newRow("30 records over 14 days")
        << Counts{{u"s3"_s, 20}, {u"s4"_s, 10}} << qint64(14) << qint64(30) << qint64(2) << qint64(2)
        << u"System Actions"_s << u"gearshape.fill"_s;
    // Records of a deleted shortcut count in the totals but in no kind.
    QTest::newRow("deleted shortcut only") << Counts{{u"gone"_s, 9}} << qint64(7) << qint64(9) << qint64(1)
                                           << qint64(1) << u"未知"_s << u"questionmark.circle.fill"_s;
}

void ShortcutStatsViewModelTest::tilesOnFixtures()
{
    QFETCH(Counts, counts);
    QFETCH(qint64, range);
    const ShortcutStatsViewModel &model = open(counts, range);
    QCOMPARE(model.selectedRange(), range);
    QTEST(model.totalUsage(), "total");
    QTEST(model.uniqueShortcuts(), "unique");
    QTEST(model.dailyAverage(), "average");
    QTEST(model.mostUsedCategory(), "category");
    QTEST(model.mostUsedCategoryIcon(), "icon");
    QCOMPARE(model.hasTopShortcuts(), !counts.isEmpty());
}

void ShortcutStatsViewModelTest::dailyAverageDivisor_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("range");
    QTest::addColumn<qint64>("average");
    QTest::newRow("range 1") << qint64(5) << qint64(1) << qint64(5);
    QTest::newRow("range 0") << qint64(5) << qint64(0) << qint64(5);
    QTest::newRow("negative range") << qint64(5) << qint64(-4) << qint64(5);
    QTest::newRow("most negative range") << qint64(5) << std::numeric_limits<qint64>::min() << qint64(5);
    QTest::newRow("range 2") << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("range 30, truncating") << qint64(59) << qint64(30) << qint64(1);
}

void ShortcutStatsViewModelTest::dailyAverageDivisor()
{
    QFETCH(qint64, total);
    QFETCH(qint64, range);
    QTEST(StatsFigures::dailyAverage(total, range), "average");
    // A stored range of 0 counts today only and still divides by 1.
    if (range == 0) {
        const ShortcutStatsViewModel &model = open({{u"s1"_s, int(total)}}, range);
        QCOMPARE(model.selectedRange(), 0);
        QTEST(model.dailyAverage(), "average");
    }
}

void ShortcutStatsViewModelTest::mostUsedKindKeepsTheFirstOfATie()
{
    // Applications are used first, so they come first among the equal counts.
    const ShortcutStatsViewModel &model = open({{u"s1"_s, 3}, {u"s2"_s, 3}});
    QCOMPARE(model.mostUsedCategory(), u"Applications"_s);
    const QList<ShortcutStats::CategoryData> tied = {{QUuid::createUuid(), u"B"_s, 4, {}},
        {QUuid::createUuid(), u"A"_s, 4, {}}, {QUuid::createUuid(), u"C"_s, 2, {}}};
    QCOMPARE(StatsFigures::mostUsedCategory(tied), u"B"_s);
}

void ShortcutStatsViewModelTest::categoryIcons_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("icon");
    QTest::newRow("fixed word, English") << u"en"_s << u"应用程序"_s << u"app.fill"_s;
    QTest::newRow("fixed word, Japanese") << u"ja"_s << u"网站"_s << u"globe"_s;
    QTest::newRow("English text") << u"en"_s << u"System Actions"_s << u"gearshape.fill"_s;
    // Empty: the table's own text of the website kind, in that language.
    QTest::newRow("Japanese text") << u"ja"_s << QString() << u"globe"_s;
    QTest::newRow("unknown") << u"zh-Hans"_s << u"未知"_s << u"questionmark.circle.fill"_s;
    QTest::newRow("another language's text") << u"ja"_s << u"Websites"_s << u"questionmark.circle.fill"_s;
}

void ShortcutStatsViewModelTest::categoryIcons()
{
    QFETCH(QString, language);
    QFETCH(QString, category);
    m_sim->simDefaults().setString(u"selectedLanguage"_s, language);
    (void)LanguageManager::shared();
    m_sim->simQueue().runUntilIdle();
    if (category.isEmpty())
        category = LanguageManager::localizedString(u"stats.icon.category.website"_s);
    QTEST(StatsFigures::categoryIcon(category), "icon");
}

void ShortcutStatsViewModelTest::keySymbols_data()
{
    QTest::addColumn<bool>("linuxDesktop");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Command") << false << u"en"_s << u"Command"_s << u"\u2318"_s;
    QTest::newRow("Option") << false << u"en"_s << u"Option"_s << u"\u2325"_s;
    QTest::newRow("Control") << false << u"en"_s << u"Control"_s << u"\u2303"_s;
    QTest::newRow("Shift") << false << u"en"_s << u"Shift"_s << u"\u21E7"_s;
    QTest::newRow("Return") << false << u"en"_s << u"Return"_s << u"\u21A9"_s;
    QTest::newRow("Delete") << false << u"en"_s << u"Delete"_s << u"\u232B"_s;
    QTest::newRow("Escape") << false << u"en"_s << u"Escape"_s << u"\u238B"_s;
    QTest::newRow("lower-case command") << false << u"en"_s << u"command"_s << u"command"_s;
    QTest::newRow("right-hand Command") << false << u"en"_s << u"RightCommand"_s << u"RightCommand"_s;
    QTest::newRow("A") << false << u"en"_s << u"A"_s << u"A"_s;
    QTest::newRow("Space, English") << false << u"en"_s << u"Space"_s << u"Space"_s;
    QTest::newRow("Space, Chinese") << false << u"zh-Hans"_s << u"Space"_s << u"空格"_s;
    QTest::newRow("Space, Japanese") << false << u"ja"_s << u"Space"_s << u"スペース"_s;
    // A Linux desktop's words instead of another desktop's modifier symbols.
    QTest::newRow("Linux Command") << true << u"en"_s << u"Command"_s << u"Super"_s;
    QTest::newRow("Linux Option") << true << u"en"_s << u"Option"_s << u"Alt"_s;
    QTest::newRow("Linux Control") << true << u"ja"_s << u"Control"_s << u"Ctrl"_s;
    QTest::newRow("Linux Shift") << true << u"zh-Hans"_s << u"Shift"_s << u"Shift"_s;
    QTest::newRow("Linux right-hand Command") << true << u"en"_s << u"RightCommand"_s << u"Right Super"_s;
    QTest::newRow("Linux right-hand Option") << true << u"en"_s << u"RightOption"_s << u"Right Alt"_s;
    QTest::newRow("Linux right-hand Control") << true << u"en"_s << u"RightControl"_s << u"Right Ctrl"_s;
    QTest::newRow("Linux right-hand Shift") << true << u"en"_s << u"RightShift"_s << u"Right Shift"_s;
    QTest::newRow("Linux Return") << true << u"en"_s << u"Return"_s << u"\u21A9"_s;
    QTest::newRow("Linux Space") << true << u"zh-Hans"_s << u"Space"_s << u"空格"_s;
    QTest::newRow("Linux A") << true << u"en"_s << u"A"_s << u"A"_s;
}

void ShortcutStatsViewModelTest::keySymbols()
{
    QFETCH(bool, linuxDesktop);
    QFETCH(QString, language);
    QFETCH(QString, key);
    if (linuxDesktop)
        m_sim->setDesktopKeys(std::make_unique<LinuxDesktopKeys>());
    m_sim->simDefaults().setString(u"selectedLanguage"_s, language);
    (void)LanguageManager::shared();
    m_sim->simQueue().runUntilIdle();
    QTEST(StatsFigures::keySymbol(key), "shown");
}

void ShortcutStatsViewModelTest::actionIconsAreTheListsOwn()
{
    using A = ShortcutAction;
    QCOMPARE(
        StatsFigures::actionIcon(A::systemAction(SystemActionType::volumeDown)), u"speaker.wave.2.fill"_s);
    QCOMPARE(StatsFigures::actionIcon(A::systemAction(SystemActionType::mute)), u"speaker.wave.2.fill"_s);
    QCOMPARE(StatsFigures::actionIcon(A::systemAction(SystemActionType::brightnessDown)), u"sun.max.fill"_s);
    QCOMPARE(StatsFigures::actionIcon(A::systemAction(SystemActionType::showMissionControl)),
        u"rectangle.3.group.fill"_s);
    QCOMPARE(StatsFigures::actionIcon(A::openApplication(u"/x"_s)), u"app.fill"_s);
    QCOMPARE(StatsFigures::actionIcon(A::openWebsite(u"x"_s)), u"globe"_s);
}

void ShortcutStatsViewModelTest::topFiveOfSevenWithShares()
{
    ShortcutStatsViewModel &model = open(
        {{u"s7"_s, 1}, {u"s1"_s, 2}, {u"s2"_s, 7}, {u"s3"_s, 6}, {u"s4"_s, 5}, {u"s5"_s, 4}, {u"s6"_s, 3}});
    QCOMPARE(rowIds(*model.topShortcuts()), (QStringList{u"s2"_s, u"s3"_s, u"s4"_s, u"s5"_s, u"s6"_s}));
    const TopShortcutsModel::Row first = model.topShortcuts()->rows().first();
    QCOMPARE(first.count, 7);
    QCOMPARE(first.usageText, u"7×"_s);
    QCOMPARE(first.shareText, u"25.0%"_s);
    QCOMPARE(first.actionType, u"openWebsite"_s);
    QCOMPARE(first.actionIcon, u"globe"_s);
    QCOMPARE(first.actionText, u"Open https://example.org/search?q=tarnello"_s);
    const QVariantList chips = first.keyChips;
    QCOMPARE(chips.size(), 3);
    QCOMPARE(chips.at(0).toMap().value(u"name"_s), u"Control"_s);
    QCOMPARE(chips.at(0).toMap().value(u"symbol"_s), u"\u2303"_s);
}

void ShortcutStatsViewModelTest::sharesOfTheTotal_data()
{
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QString>("lastShare");
    QTest::addColumn<double>("lastBarWidth");
    QTest::newRow("one of three") << Counts{{u"s3"_s, 2}, {u"s1"_s, 1}} << u"33.3%"_s << 26.67;
    QTest::newRow("all of them") << Counts{{u"s3"_s, 4}} << u"100.0%"_s << 80.0;
}

void ShortcutStatsViewModelTest::sharesOfTheTotal()
{
    QFETCH(Counts, counts);
    QFETCH(double, lastBarWidth);
    const TopShortcutsModel::Row last = open(counts).topShortcuts()->rows().last();
    QTEST(last.shareText, "lastShare");
    QVERIFY2(
        qAbs(last.shareFraction * 80 - lastBarWidth) < 0.01, qPrintable(QString::number(last.shareFraction)));
}

void ShortcutStatsViewModelTest::deletedShortcutLeavesAGap()
{
    QList<Shortcut> shortcuts = StatsFixture::sevenShortcuts();
    shortcuts.removeAt(1); // s2, the second most used
    const ShortcutStatsViewModel &model = open(
        {{u"s1"_s, 9}, {u"s2"_s, 8}, {u"s3"_s, 7}, {u"s4"_s, 6}, {u"s5"_s, 5}, {u"s6"_s, 4}}, {}, shortcuts);
    QCOMPARE(rowIds(*model.topShortcuts()), (QStringList{u"s1"_s, u"s3"_s, u"s4"_s, u"s5"_s}));
    // Its records still count in the totals and in the shares.
    QCOMPARE(model.totalUsage(), 39);
    QCOMPARE(model.uniqueShortcuts(), 6);
    QCOMPARE(model.topShortcuts()->rows().first().shareText, u"23.1%"_s);
}

void ShortcutStatsViewModelTest::recordWhileShownMovesRows()
{
    ShortcutStatsViewModel &model = open({{u"s1"_s, 3}, {u"s2"_s, 2}, {u"s3"_s, 1}});
    TopShortcutsModel &rows = *model.topShortcuts();
    QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    ShortcutStats::shared().recordUsage(u"s3"_s);
    ShortcutStats::shared().recordUsage(u"s3"_s);
    ShortcutStats::shared().recordUsage(u"s3"_s);
    QCOMPARE(rowIds(rows), (QStringList{u"s3"_s, u"s1"_s, u"s2"_s}));
    QCOMPARE(model.totalUsage(), 9);
    QVERIFY(moved.count() >= 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(reset.count(), 0);
    QVERIFY(changed.count() >= 1);
}

void ShortcutStatsViewModelTest::recordLiftsASixthIntoTheTopFive()
{
    ShortcutStatsViewModel &model
        = open({{u"s1"_s, 6}, {u"s2"_s, 5}, {u"s3"_s, 4}, {u"s4"_s, 3}, {u"s5"_s, 2}, {u"s6"_s, 1}});
    TopShortcutsModel &rows = *model.topShortcuts();
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    for (int i = 0; i < 3; ++i)
        ShortcutStats::shared().recordUsage(u"s6"_s);
    QCOMPARE(rowIds(rows), (QStringList{u"s1"_s, u"s2"_s, u"s3"_s, u"s6"_s, u"s4"_s}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 1);
}

void ShortcutStatsViewModelTest::pickedRangeIsStoredAndReopened()
{
    ShortcutStatsViewModel &model = open({{u"s1"_s, 60}});
    QCOMPARE(model.selectedRange(), 7);
    QCOMPARE(model.dailyAverage(), 8);
    QSignalSpy figures(&model, &ShortcutStatsViewModel::figuresChanged);
    const int before = model.computations();
    model.setSelectedRange(30);
    QCOMPARE(model.computations(), before + 1);
    QCOMPARE(m_sim->simDefaults().integer(kStatsTimeRangeDefaultsKey), 30);
    QCOMPARE(model.dailyAverage(), 2);
    QCOMPARE(figures.count(), 1);
    m_model.reset();
    m_tester.reset();
    // A new card, as at the next start, opens on it.
    const ShortcutStatsViewModel reopened;
    QCOMPARE(reopened.selectedRange(), 30);
    QCOMPARE(reopened.dailyAverage(), 2);
}

void ShortcutStatsViewModelTest::oneFiringComputesOnce()
{
    QList<Shortcut> shortcuts = StatsFixture::sevenShortcuts();
    // Disabled, so that the firing runs no action; it is recorded all the same.
    for (Shortcut &s : shortcuts)
        s.isEnabled = false;
    ShortcutStatsViewModel &model = open({{u"s1"_s, 2}, {u"s2"_s, 1}, {u"s3"_s, 1}}, {}, shortcuts);
    const int before = model.computations();
    m_sim->simConsole().takeLines();
    ShortcutService::shared().executeShortcut(ShortcutService::shared().shortcuts().at(2));
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(model.computations(), before + 1);
    QCOMPARE(model.totalUsage(), 5);
    QCOMPARE(rowIds(*model.topShortcuts()), (QStringList{u"s1"_s, u"s3"_s, u"s2"_s}));
    // Each kind is named once, the use-count template read once; the most used kind's text is
    // looked up once more to choose its icon.
    const QStringList lines = m_sim->simConsole().takeLines();
    QCOMPARE(lookupsOf(lines, u"stats.icon.category.system"_s), 1);
    QCOMPARE(lookupsOf(lines, u"stats.icon.category.app"_s), 2);
    QCOMPARE(lookupsOf(lines, u"stats.usage_times"_s), 1);
}

void ShortcutStatsViewModelTest::languageChangeComputesOnce()
{
    ShortcutStatsViewModel &model = open({{u"s3"_s, 2}});
    QCOMPARE(model.mostUsedCategory(), u"System Actions"_s);
    const int before = model.computations();
    LanguageManager::shared().setSelectedLanguage(u"ja"_s);
    LanguageManager::shared().applyLanguage();
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(model.computations(), before + 1);
    QCOMPARE(model.mostUsedCategory(), LanguageManager::localizedString(u"stats.icon.category.system"_s));
    QCOMPARE(model.topShortcuts()->rows().first().usageText, u"2 回"_s);
    QCOMPARE(model.topShortcuts()->rows().first().keyChips.at(1).toMap().value(u"symbol"_s), u"スペース"_s);
}

void ShortcutStatsViewModelTest::hostileUsageTemplates_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a C string conversion") << u"%s uses"_s << u"%s uses"_s;
    QTest::newRow("an object conversion") << u"%@ uses"_s << u"12 uses"_s;
    QTest::newRow("two conversions") << u"%lld of %lld"_s << u"12 of %lld"_s;
    QTest::newRow("a write-back conversion") << u"%n%n%n"_s << u"%n%n%n"_s;
    QTest::newRow("a second position") << u"%2$lld (%1$lld)"_s << u"%2$lld (12)"_s;
    QTest::newRow("a lone percent") << u"100% %d"_s << u"100% 12"_s;
    QTest::newRow("no conversion") << u"uses"_s << u"uses"_s;
    QTest::newRow("a wide float") << u"%99999.99999f"_s << u"%99999.99999f"_s;
}

void ShortcutStatsViewModelTest::hostileUsageTemplates()
{
    QFETCH(QString, translation);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(u"strings/en.lproj"_s));
    QFile table(root.filePath(u"strings/en.lproj/Localizable.strings"_s));
    QVERIFY(table.open(QIODevice::WriteOnly));
    QString escaped = translation;
    escaped.replace(u'"', u"\\\""_s);
    table.write((u"\"stats.usage_times\" = \""_s + escaped + u"\";\n"_s).toUtf8());
    table.close();
    m_sim->resources().setRoot(root.path());
    m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
    const ShortcutStatsViewModel &model = open({{u"s1"_s, 12}});
    QTEST(model.topShortcuts()->rows().first().usageText, "shown");
}

QTEST_GUILESS_MAIN(ShortcutStatsViewModelTest)
#include "shortcutstatsviewmodeltest.moc"
