/*
 * Checks how TipsViewModel fills its list of 49 tips, picks a current one, stores it as JSON and
 * reloads when the language changes. The model puts its first load on the main queue, so a test
 * creates the model and then runs the simulated queue until idle before it reads tips(). Nine of
 * the tips come from QuoteManager::shared(), whose set of shown quotes also serves to count
 * requests. Tests that need known quotes write a table with FixtureResources before they create
 * the model; the rest use the resources the platform has without one.
 */
#include "dashboard/tipsviewmodel.h"
#include "dashboard/quotemanager.h"
#include "dashboardtestsupport.h"
#include "kit/symbols.h"
#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Two em dashes and a space. Investment and wisdom details start with this; healing details do
// not.
const QString kDashes = u"\u2014\u2014 "_qs;

// Builds numbered quotes for the three kinds at once; the healing prefix has no "quotes." in
// front. manyQuotes(30) gives 90 quotes in 270 entries. The texts differ by key, while author and
// source are the same throughout.
TableEntries manyQuotes(int perKind)
{
    TableEntries entries;
    for (const QString &prefix : {u"quotes.investment"_qs, u"quotes.wisdom"_qs, u"healing"_qs}) {
        for (int i = 1; i <= perKind; ++i) {
            const QString key = prefix + u".q"_qs + QString::number(i);
            entries.append({key, u"Text "_qs + key});
            entries.append({key + u".author"_qs, u"Author"_qs});
            entries.append({key + u".source"_qs, u"Source"_qs});
        }
    }
    return entries;
}

// Parses the stored current tip. With nothing stored the empty byte array does not parse, and the
// result is an empty object, so a missing tip shows up as missing keys.
QJsonObject storedTip(SimPlatform &sim)
{
    return QJsonDocument::fromJson(
        sim.simDefaults().data(TipsViewModel::currentTipKey).value_or(QByteArray()))
        .object();
}

} // namespace

class TipsViewModelTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_sim = &SimPlatform::install();
        // Must be set before LanguageManager::shared() is called below, which takes the interface
        // language from here.
        m_sim->simDefaults().setObject(u"selectedLanguage"_qs, u"en"_qs);
        m_sim->simLocale().setPreferredLanguages({u"en-US"_qs});
        // The program applies the stored language at start, before any window exists.
        (void)LanguageManager::shared();
        // Drains whatever that start put on the main queue, so that a test's own queue runs begin
        // with its model.
        m_sim->simQueue().runUntilIdle();
    }

    void placeholderBeforeTheFirstTurn();
    void fullCatalogueHoldsFortyNineTips();
    void quoteTipDetails_data();
    void quoteTipDetails();
    void kindsWithoutQuotesGiveFallbackTips();
    void storedCurrentTipShape();
    void tipWithoutDetailIsStoredWithoutTheKey();
    void samePickKeepsItsIdWithANewDate();
    void languageChangeMakesEighteenQuoteRequests();
    void languageChangeReloadsInTheNewLanguage();
    void destroyedModelIgnoresQueuedWorkAndNotifications();
    void categoriesHaveTheirSymbolsAndEmoji();

private:
    SimPlatform *m_sim = nullptr;
};

void TipsViewModelTest::placeholderBeforeTheFirstTurn()
{
    // The queue has not run yet, so everything down to the signal spy sees the model as its
    // constructor left it.
    TipsViewModel model;
    const TipModel &tip = model.currentTip();
    QCOMPARE(tip.title, u"Daily Tip"_qs);
    QCOMPARE(tip.content, u"Loading tips…"_qs);
    QCOMPARE(tip.emoji, u"🧠"_qs);
    QCOMPARE(tip.category, TipCategory::mindfulness);
    QCOMPARE(tip.detail, std::nullopt);
    QVERIFY(model.tips().isEmpty());
    QVERIFY(!model.currentTip().id.isNull());
    QVERIFY(!tipToVariantMap(tip).contains(u"detail"_qs));
    // The placeholder is for display and must not be saved as the current tip.
    QVERIFY(!m_sim->simDefaults().contains(TipsViewModel::currentTipKey));

    // Attached before the queue runs, so it sees the first load from its start and can show that
    // the 49 tips cause one change signal, not several.
    QSignalSpy changed(&model, &TipsViewModel::currentTipChanged);
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(model.tips().size(), 49);
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_sim->simDefaults().contains(TipsViewModel::currentTipKey));
}

void TipsViewModelTest::fullCatalogueHoldsFortyNineTips()
{
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    const QList<TipModel> &tips = model.tips();
    QCOMPARE(tips.size(), 49);

    // The built-in forty: looked up in the interface language, with their details.
    const QList<QPair<int, QString>> samples{{0, u"tips.life.early_morning"_qs},
        {9, u"tips.health.standing_work"_qs}, {25, u"tips.keyboard.cmd_tab"_qs},
        {39, u"tips.digital.declutter"_qs}};
    for (const auto &[index, key] : samples) {
        QCOMPARE(tips[index].content, LanguageManager::localizedString(key));
        QCOMPARE(tips[index].detail, LanguageManager::localizedString(key + u".detail"_qs));
        // The two comparisons above would also hold if both sides answered the bare key for a
        // missing string. This line requires that a real text was found.
        QVERIFY(tips[index].content != key && *tips[index].detail != key + u".detail"_qs);
    }
    QCOMPARE(tips[0].title, u"Life"_qs);
    QCOMPARE(tips[39].title, u"Digital Life"_qs);
    // Counts the built-in tips alone, one slot for each category, indexed by the enum's integer
    // value.
    QList<int> perCategory(10, 0);
    for (qsizetype i = 0; i < 40; ++i)
        ++perCategory[int(tips[i].category)];
    // Five categories with five tips and five with three: 25 + 15 = 40.
    QCOMPARE(perCategory, (QList<int>{5, 5, 5, 5, 5, 3, 3, 3, 3, 3}));

    // Then three quote tips of each kind, in the order investment, wisdom, healing.
    const QStringList titles{u"投资智慧"_qs, u"智慧箴言"_qs, u"心灵治愈"_qs};
    for (qsizetype i = 40; i < 49; ++i) {
        const TipModel &tip = tips[i];
        // Integer division turns the position into the kind: 40 to 42 give 0, 43 to 45 give 1, 46
        // to 48 give 2. These titles are Chinese although the interface language is English.
        QCOMPARE(tip.title, titles[(i - 40) / 3]);
        // Investment quotes count as learning; wisdom and healing quotes share mindfulness.
        QCOMPARE(tip.category, i < 43 ? TipCategory::learning : TipCategory::mindfulness);
        QVERIFY(tip.content != kNoQuoteText);
    }
    QSet<QUuid> ids;
    for (const TipModel &tip : tips) {
        QCOMPARE(tip.emoji, emoji(tip.category));
        ids.insert(tip.id);
    }
    // Ids must differ even between tips with equal title and category, or this set would be
    // smaller than the list.
    QCOMPARE(ids.size(), 49);
}

void TipsViewModelTest::quoteTipDetails_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<TableEntries>("quote");
    QTest::addColumn<QString>("detail"); // "-": no detail
    const auto entries = [](const QString &key, const QString &author, const QString &source) {
        TableEntries e{{key, u"Words"_qs}, {key + u".author"_qs, author}};
        // Null and empty mean different things here: a null source leaves the entry out of the
        // table, an empty one writes an entry with empty text.
        if (!source.isNull())
            e.append({key + u".source"_qs, source});
        return e;
    };
    QTest::newRow("investment") << u"quotes.investment"_qs
                                << entries(u"quotes.investment.a"_qs, u"Ann"_qs, u"Book"_qs)
                                << kDashes + u"Ann，Book"_qs;
    QTest::newRow("investment, empty source")
        << u"quotes.investment"_qs << entries(u"quotes.investment.a"_qs, u"Ann"_qs, u""_qs)
        << kDashes + u"Ann"_qs;
    QTest::newRow("wisdom") << u"quotes.wisdom"_qs << entries(u"quotes.wisdom.a"_qs, u"Ann"_qs, u"Book"_qs)
                            << kDashes + u"Ann（Book）"_qs;
    // With no source the author takes its place inside the brackets, so the brackets are never
    // dropped for this kind.
    QTest::newRow("wisdom, empty source: the author twice")
        << u"quotes.wisdom"_qs << entries(u"quotes.wisdom.a"_qs, u"Ann"_qs, u""_qs)
        << kDashes + u"Ann（Ann）"_qs;
    QTest::newRow("healing: the source alone")
        << u"healing"_qs << entries(u"healing.a"_qs, u"Ann"_qs, u"Book"_qs) << u"Book"_qs;
    QTest::newRow("healing, empty source")
        << u"healing"_qs << entries(u"healing.a"_qs, u"Ann"_qs, u""_qs) << u"-"_qs;
    // A missing entry answers its own key, which is not empty and so becomes the detail. An empty
    // entry, in the row above, gives no detail.
    QTest::newRow("healing, no source entry")
        << u"healing"_qs << entries(u"healing.a"_qs, u"Ann"_qs, QString()) << u"healing.a.source"_qs;
}

void TipsViewModelTest::quoteTipDetails()
{
    QFETCH(QString, prefix);
    QFETCH(TableEntries, quote);
    QFETCH(QString, detail);
    FixtureResources resources(*m_sim);
    // Written before the model exists. The table holds one quote of one kind, so the random pick
    // for that kind is certain.
    resources.writeTable(u"en"_qs, quote);
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    // Position of the kind's first tip: the quote tips follow the forty built-in ones in groups of
    // three, so wisdom starts at 40 + 3 = 43 and healing at 46.
    const qsizetype first = 40
        + (prefix == u"quotes.investment"_qs    ? 0
                : prefix == u"quotes.wisdom"_qs ? 3
                                                : 6);
    const TipModel &tip = model.tips().at(first);
    QCOMPARE(tip.content, u"Words"_qs);
    // Turns an absent detail into "-", the mark the data rows use for it.
    QCOMPARE(tip.detail.value_or(u"-"_qs), detail);
}

void TipsViewModelTest::kindsWithoutQuotesGiveFallbackTips()
{
    FixtureResources resources(*m_sim);
    // A table without entries leaves all three kinds empty. The built-in tips do not depend on it,
    // so the list keeps its length.
    resources.writeTable(u"en"_qs, {});
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    const QList<TipModel> &tips = model.tips();
    QCOMPARE(tips.size(), 49);
    for (qsizetype i = 40; i < 49; ++i)
        QCOMPARE(tips[i].content, u"暂无更多提示"_qs);
    // The fallback quote has an empty author and no source. Investment is left with the dashes,
    // wisdom adds brackets around the empty author, and healing, which shows the source alone, has
    // no detail.
    QCOMPARE(tips[40].detail, kDashes);
    QCOMPARE(tips[43].detail, kDashes + u"（）"_qs);
    QCOMPARE(tips[46].detail, std::nullopt);
}

void TipsViewModelTest::storedCurrentTipShape()
{
    // Set before the model is created, because the load stamps the tip with the current time. A
    // quarter is exact in binary, so the number can be compared after its trip through JSON.
    m_sim->simClock().setNow(800'000'000.25);
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    const QJsonObject stored = storedTip(*m_sim);
    const TipModel &tip = model.currentTip();
    // The id is saved in upper case and without braces, while QUuid writes lower case, hence the
    // conversion.
    QCOMPARE(stored.value(u"id"_qs).toString(), tip.id.toString(QUuid::WithoutBraces).toUpper());
    QVERIFY(stored.value(u"id"_qs).toString().contains(u'-'));
    QCOMPARE(stored.value(u"id"_qs).toString(), stored.value(u"id"_qs).toString().toUpper());
    QCOMPARE(stored.value(u"content"_qs).toString(), tip.content);
    QVERIFY(tipCategoryFromRawValue(stored.value(u"category"_qs).toString()));
    QCOMPARE(stored.value(u"date"_qs).toDouble(), 800'000'000.25);
    QCOMPARE(stored.value(u"emoji"_qs).toString(), tip.emoji);
    QCOMPARE(stored.value(u"title"_qs).toString(), tip.title);
    // The pick is random and may or may not have a detail; the key must be there exactly when the
    // detail is.
    QCOMPARE(stored.contains(u"detail"_qs), tip.detail.has_value());
}

void TipsViewModelTest::tipWithoutDetailIsStoredWithoutTheKey()
{
    // Built by hand, since a random pick cannot be relied on to lack a detail.
    const TipModel tip{QUuid::createUuid(), u"Calm"_qs, TipCategory::mindfulness, 1.5, u"🧠"_qs,
        u"心灵治愈"_qs, std::nullopt};
    const QJsonObject object = QJsonDocument::fromJson(encodeTip(tip)).object();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order of encoding.
    QCOMPARE(object.keys(),
        (QStringList{u"category"_qs, u"content"_qs, u"date"_qs, u"emoji"_qs, u"id"_qs, u"title"_qs}));
    QCOMPARE(object.value(u"category"_qs).toString(), u"mindfulness"_qs);
}

void TipsViewModelTest::samePickKeepsItsIdWithANewDate()
{
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    QHash<QUuid, double> dates;
    // With 49 tips a repeat comes by the fiftieth pick at the latest, as long as tips keep their
    // ids. The limit is reached only if picking gives out new ids.
    for (int pick = 0; pick < 2000; ++pick) {
        // Time has to move between picks, or a repeated tip could not carry a later date.
        m_sim->simQueue().advance(1.0);
        model.showRandomTip();
        const TipModel &tip = model.currentTip();
        const auto seen = dates.constFind(tip.id);
        if (seen != dates.cend()) {
            QVERIFY(*seen < tip.date);
            return;
        }
        dates.insert(tip.id, tip.date);
    }
    QFAIL("no record was picked twice");
}

// Counted through the store: with thirty quotes of each kind nothing is reset, so every quote
// handed out adds one key.
void TipsViewModelTest::languageChangeMakesEighteenQuoteRequests()
{
    FixtureResources resources(*m_sim);
    resources.writeTable(u"en"_qs, manyQuotes(30));
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    // The first load asks for three quotes of each of three kinds.
    QCOMPARE(QuoteManager::shared().shownQuotes().size(), 9);

    // The main window reloads at once on the notification; the model's own observer once more.
    NotificationCenter &center = Platform::current().notificationCenter();
    // Plays the part of the main window. It reloads inside the notification, in addition to the
    // reload the model queues for itself.
    center.addObserver(kLanguageChangedNotification, [&model](const QVariantMap &) {
        model.loadTips();
        model.showRandomTip();
    });
    LanguageManager::shared().applyLanguage();
    m_sim->simQueue().runUntilIdle();
    // Two reloads of nine requests each. The total of 27 stays below the thirty quotes of a kind,
    // so no reset lowers the count.
    QCOMPARE(QuoteManager::shared().shownQuotes().size(), 9 + 18);
}

void TipsViewModelTest::languageChangeReloadsInTheNewLanguage()
{
    TipsViewModel model;
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(model.tips().first().title, u"Life"_qs);
    QSignalSpy changed(&model, &TipsViewModel::currentTipChanged);
    m_sim->simConsole().takeLines();

    m_sim->simDefaults().setObject(u"selectedLanguage"_qs, u"ja"_qs);
    // Applies the setting written on the line above; the model reloads once the queue has run.
    LanguageManager::shared().applyLanguage();
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(model.tips().first().title, u"暮らし"_qs);
    QCOMPARE(model.tips().first().content, u"30分早く起きて、静かな時間を好きなことに使いましょう。"_qs);
    QVERIFY(m_sim->simConsole().lines().contains(u"语言已变更，重新加载提示内容"_qs));
    // The new pick and the explicit announcement after it.
    QCOMPARE(changed.count(), 2);
}

void TipsViewModelTest::destroyedModelIgnoresQueuedWorkAndNotifications()
{
    {
        TipsViewModel model;
        m_sim->simQueue().runUntilIdle();
        LanguageManager::shared().applyLanguage();
        m_sim->simQueue().runUntilIdle(); // the notification queues the model's reload
        // Posted as the last step of the scope: the queue does not run again before the model is
        // destroyed, so its reload is still pending at that moment.
        Platform::current().notificationCenter().post(kLanguageChangedNotification);
    }
    // The earlier loads stored a tip. With the key removed, its return would show that work of the
    // destroyed model still ran.
    m_sim->simDefaults().removeObject(TipsViewModel::currentTipKey);
    m_sim->simQueue().runUntilIdle();
    // The second case: a notification that arrives after the model is gone, when its observer must
    // no longer react.
    Platform::current().notificationCenter().post(kLanguageChangedNotification);
    m_sim->simQueue().runUntilIdle();
    QVERIFY(!m_sim->simDefaults().contains(TipsViewModel::currentTipKey));
}

void TipsViewModelTest::categoriesHaveTheirSymbolsAndEmoji()
{
    // Listed in the order of the enum, since the loop below uses the category's integer value as
    // index.
    const QStringList emojis{u"🌟"_qs, u"💪"_qs, u"⚡️"_qs, u"🤖"_qs, u"🌱"_qs, u"⌨️"_qs, u"🧠"_qs,
        u"📚"_qs, u"💡"_qs, u"💻"_qs};
    // Spelled as code points because the variation selector U+FE0F cannot be seen in the literals
    // above; losing it would change how the character is drawn.
    QCOMPARE(emoji(TipCategory::productivity), u"\u26A1\uFE0F"_qs);
    QCOMPARE(emoji(TipCategory::keyboard), u"\u2328\uFE0F"_qs);
    for (const TipCategory category : allTipCategories()) {
        QCOMPARE(emoji(category), emojis[int(category)]);
        // A stored tip names its category by raw value, so each one must lead back to its own
        // category.
        QCOMPARE(tipCategoryFromRawValue(rawValue(category)), category);
        QVERIFY2(!Symbols::glyph(icon(category)).isEmpty(), qPrintable(icon(category)));
    }
    QCOMPARE(capitalizedName(TipCategory::mindfulness), u"Mindfulness"_qs);
    // Raw values are matched as written; a capitalised title is no raw value and gives no
    // category.
    QCOMPARE(tipCategoryFromRawValue(u"Life"_qs), std::nullopt);
}

QTEST_GUILESS_MAIN(TipsViewModelTest)
#include "tipsviewmodeltest.moc"
