#include "dashboard/quotemanager.h"
#include "dashboardtestsupport.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "tests/nonregularfile.h"

#include <QSet>
#include <QTest>

namespace {

// `count` quotes of a kind, each with an author and a source.
TableEntries quotes(const QString &prefix, int count)
{
    TableEntries entries;
    for (int i = 1; i <= count; ++i) {
        const QString key = prefix + u".q"_qs + QString::number(i);
        // The text is the key behind five fixed characters, so a test can get the key back with
        // mid(5): "Text quotes.wisdom.q3" gives "quotes.wisdom.q3".
        entries.append({key, u"Text "_qs + key});
        entries.append({key + u".author"_qs, u"Author "_qs + key});
        entries.append({key + u".source"_qs, u"Source "_qs + key});
    }
    return entries;
}

// Reads the saved list back as a set, because the picks are random and their order is not under
// test. A missing value gives an empty set, and duplicates collapse, so sizes count distinct keys.
QSet<QString> storedSet(SimPlatform &sim)
{
    QSet<QString> set;
    for (const QVariant &value : sim.simDefaults().object(kShownQuotesDefaultsKey).toList())
        set.insert(value.toString());
    return set;
}

} // namespace

class QuoteManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_sim = &SimPlatform::install();
        // Makes the "en" table the one the quotes are read from; most tests here write that table
        // alone.
        m_sim->simLocale().setPreferredLanguages({u"en-US"_qs});
        // Built after the platform, which it takes by reference.
        m_resources = std::make_unique<FixtureResources>(*m_sim);
    }
    // Drops the fixture while its platform is still installed, before the next init() puts another
    // in place.
    void cleanup() { m_resources.reset(); }

    void keysWithPrefix_data();
    void keysWithPrefix();
    void noRepeatUntilTheKindIsUsedUp();
    void threeRequestsAreDifferentAndStored();
    void setOfOtherKindsResetsFirst();
    void kindWithoutQuotesAnswersTheFallback();
    void storedValuesThatAreNoListOfStrings_data();
    void storedValuesThatAreNoListOfStrings();
    void staleStoredKeysNeverHang();
    void authorAndSourceLookups();
    void quotesComeFromTheSystemLanguage();
    void missingTableAnswersTheFallback();
    void tableThatIsNoRegularFileAnswersTheFallback_data();
    void tableThatIsNoRegularFileAnswersTheFallback();
    void shippedCatalogueHasTenOfEachKind_data();
    void shippedCatalogueHasTenOfEachKind();

private:
    SimPlatform *m_sim = nullptr;
    std::unique_ptr<FixtureResources> m_resources;
};

void QuoteManagerTest::keysWithPrefix_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("kept");
    // The keys probe both ends of the match. The prefix must stand at the very start, so
    // "quotes.healing.c" is no healing key, but no dot has to follow it, so "healingb" is one. The
    // endings .author, .source and .detail rule a key out, while ".sourced" does not.
    const QStringList keys{u"healing.a"_qs, u"healing.a.author"_qs, u"healing.a.source"_qs,
        u"healing.a.detail"_qs, u"healingb"_qs, u"quotes.healing.c"_qs, u"quotes.wisdom.d"_qs,
        u"quotes.wisdomly"_qs, u"quotes.wisdom.d.sourced"_qs};
    QTest::newRow("healing: a plain prefix")
        << keys << u"healing"_qs << QStringList{u"healing.a"_qs, u"healingb"_qs};
    QTest::newRow("wisdom") << keys << u"quotes.wisdom"_qs
                            << QStringList{u"quotes.wisdom.d"_qs, u"quotes.wisdomly"_qs,
                                   u"quotes.wisdom.d.sourced"_qs};
    QTest::newRow("none") << keys << u"quotes.investment"_qs << QStringList{};
}

void QuoteManagerTest::keysWithPrefix()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, prefix);
    QFETCH(QStringList, kept);
    // Comparing lists and not sets also requires that the filter keeps the input order.
    QCOMPARE(QuoteManager::keysWithPrefix(keys, prefix), kept);
}

void QuoteManagerTest::noRepeatUntilTheKindIsUsedUp()
{
    m_resources->writeTable(u"en"_qs, quotes(u"quotes.wisdom"_qs, 10));
    QuoteManager &manager = QuoteManager::shared();
    QSet<QString> texts;
    for (int i = 0; i < 10; ++i)
        texts.insert(manager.randomQuote(QuoteKind::wisdom).text);
    // Ten draws from ten quotes: a single repeat would leave nine texts or fewer in the set.
    QCOMPARE(texts.size(), 10);
    QCOMPARE(manager.shownQuotes().size(), 10);
    // Used up: the set starts over with the quote just handed out.
    const Quote next = manager.randomQuote(QuoteKind::wisdom);
    // After the reset all ten are candidates again, so the text may be any of those seen before.
    QVERIFY(texts.contains(next.text));
    QCOMPARE(manager.shownQuotes().size(), 1);
    // The saved list is replaced along with the set in memory; appending would have left more than
    // one key here.
    QCOMPARE(storedSet(*m_sim).size(), 1);
}

void QuoteManagerTest::threeRequestsAreDifferentAndStored()
{
    TableEntries entries = quotes(u"quotes.wisdom"_qs, 10);
    // The second kind shares the table, so a pick across kinds is possible and the prefix check in
    // the loop would catch it.
    entries.append(quotes(u"quotes.investment"_qs, 10));
    m_resources->writeTable(u"en"_qs, entries);
    QuoteManager &manager = QuoteManager::shared();
    QSet<QString> keys;
    for (int i = 0; i < 3; ++i) {
        const Quote quote = manager.randomQuote(QuoteKind::wisdom);
        QVERIFY(quote.text.startsWith(u"Text quotes.wisdom.q"_qs));
        // Cuts off "Text " to get back the key, which is what the manager stores.
        keys.insert(quote.text.mid(5));
    }
    QCOMPARE(keys.size(), 3);
    QCOMPARE(storedSet(*m_sim), keys);
}

void QuoteManagerTest::setOfOtherKindsResetsFirst()
{
    m_resources->writeTable(u"en"_qs, quotes(u"quotes.investment"_qs, 10));
    QVariantList stored;
    for (int i = 0; i < 12; ++i)
        stored.append(QString(u"quotes.wisdom.old"_qs + QString::number(i)));
    // Seeded before shared() is first called. The size check below shows that the stored keys are
    // in the set before any quote has been requested.
    m_sim->simDefaults().setObject(kShownQuotesDefaultsKey, stored);
    QuoteManager &manager = QuoteManager::shared();
    QCOMPARE(manager.shownQuotes().size(), 12);
    const Quote quote = manager.randomQuote(QuoteKind::investment);
    const QString key = quote.text.mid(5);
    // The twelve stored keys are all of another kind, yet against ten investment quotes the set
    // starts over: one key is left, not thirteen.
    QCOMPARE(manager.shownQuotes(), QSet<QString>{key});
    QCOMPARE(storedSet(*m_sim), QSet<QString>{key});
}

void QuoteManagerTest::kindWithoutQuotesAnswersTheFallback()
{
    m_resources->writeTable(u"en"_qs, quotes(u"quotes.wisdom"_qs, 10));
    const QVariantList stored{u"quotes.wisdom.q1"_qs, u"quotes.wisdom.q2"_qs};
    m_sim->simDefaults().setObject(kShownQuotesDefaultsKey, stored);
    QuoteManager &manager = QuoteManager::shared();
    // Repeated because the first request finds two keys in the set and the later ones find it
    // empty; both cases must answer the fallback.
    for (int i = 0; i < 3; ++i) {
        const Quote quote = manager.randomQuote(QuoteKind::healing);
        QCOMPARE(quote.text, u"暂无更多提示"_qs);
        QCOMPARE(quote.author, QString());
        QCOMPARE(quote.source, std::nullopt);
        QVERIFY(manager.shownQuotes().isEmpty());
    }
    // Emptied in memory only: nothing was handed out, so nothing was written.
    QCOMPARE(m_sim->simDefaults().object(kShownQuotesDefaultsKey).toList(), stored);
}

void QuoteManagerTest::storedValuesThatAreNoListOfStrings_data()
{
    QTest::addColumn<QVariant>("stored");
    // One element of the wrong type spoils the whole list: the valid key beside the number is not
    // kept either.
    QTest::newRow("list with a number") << QVariant(QVariantList{u"quotes.wisdom.q1"_qs, qint64(7)});
    QTest::newRow("a string") << QVariant(u"quotes.wisdom.q1"_qs);
    QTest::newRow("a dictionary") << QVariant(QVariantMap{{u"quotes.wisdom.q1"_qs, true}});
}

void QuoteManagerTest::storedValuesThatAreNoListOfStrings()
{
    QFETCH(QVariant, stored);
    // With a single quote in the table the random pick has one possible outcome, so the text and
    // the stored list can be compared exactly.
    m_resources->writeTable(u"en"_qs, quotes(u"quotes.wisdom"_qs, 1));
    m_sim->simDefaults().setObject(kShownQuotesDefaultsKey, stored);
    QuoteManager &manager = QuoteManager::shared();
    QVERIFY(manager.shownQuotes().isEmpty());
    QCOMPARE(manager.randomQuote(QuoteKind::wisdom).text, u"Text quotes.wisdom.q1"_qs);
    // The first pick overwrites the unusable value with a proper list, whatever type it had.
    QCOMPARE(
        m_sim->simDefaults().object(kShownQuotesDefaultsKey), QVariant(QVariantList{u"quotes.wisdom.q1"_qs}));
}

// A store that names every quote of the kind, and many more keys besides, starts over at once.
void QuoteManagerTest::staleStoredKeysNeverHang()
{
    m_resources->writeTable(u"en"_qs, quotes(u"healing"_qs, 3));
    QVariantList stored{u"healing.q1"_qs, u"healing.q2"_qs, u"healing.q3"_qs};
    for (int i = 0; i < 500; ++i)
        stored.append(QString(u"quotes.investment.gone"_qs + QString::number(i)));
    m_sim->simDefaults().setObject(kShownQuotesDefaultsKey, stored);
    QuoteManager &manager = QuoteManager::shared();
    // All three candidates are in the set already, so drawing until an unseen key turns up could
    // not end; the reset has to come before the draw.
    QVERIFY(manager.randomQuote(QuoteKind::healing).text.startsWith(u"Text healing.q"_qs));
    QCOMPARE(manager.shownQuotes().size(), 1);
}

void QuoteManagerTest::authorAndSourceLookups()
{
    m_resources->writeTable(u"en"_qs,
        {{u"quotes.wisdom.full"_qs, u"Full"_qs}, {u"quotes.wisdom.full.author"_qs, u"Someone"_qs},
            {u"quotes.wisdom.full.source"_qs, u"A book"_qs}, {u"quotes.wisdom.empty"_qs, u"Empty source"_qs},
            {u"quotes.wisdom.empty.author"_qs, QString()}, {u"quotes.wisdom.empty.source"_qs, QString()},
            {u"quotes.wisdom.bare"_qs, u"Bare"_qs}});
    QuoteManager &manager = QuoteManager::shared();
    QHash<QString, Quote> byText;
    // Three draws from three quotes meet each one once, as nothing repeats before the kind is used
    // up. This is what lets the random picks be looked up by text below.
    for (int i = 0; i < 3; ++i) {
        const Quote quote = manager.randomQuote(QuoteKind::wisdom);
        byText.insert(quote.text, quote);
    }
    QCOMPARE(byText.size(), 3);
    QCOMPARE(byText[u"Full"_qs].author, u"Someone"_qs);
    QCOMPARE(byText[u"Full"_qs].source, u"A book"_qs);
    // An entry with empty text is no source; a missing entry answers its own key.
    QCOMPARE(byText[u"Empty source"_qs].author, QString());
    // The author is a plain string and stays empty, while the source is optional and has no value
    // at all, so a caller can tell that there is none.
    QCOMPARE(byText[u"Empty source"_qs].source, std::nullopt);
    QCOMPARE(byText[u"Bare"_qs].author, u"quotes.wisdom.bare.author"_qs);
    QCOMPARE(byText[u"Bare"_qs].source, u"quotes.wisdom.bare.source"_qs);
}

void QuoteManagerTest::quotesComeFromTheSystemLanguage()
{
    m_resources->writeTable(u"en"_qs, quotes(u"quotes.wisdom.en"_qs, 1));
    m_resources->writeTable(u"ja"_qs, quotes(u"quotes.wisdom.ja"_qs, 1));
    m_sim->simDefaults().setObject(u"selectedLanguage"_qs, u"en"_qs);
    // French comes first but has no table here, so the next preferred language supplies the quote.
    // The selectedLanguage entry "en" written above has no say, although an English table exists.
    m_sim->simLocale().setPreferredLanguages({u"fr-FR"_qs, u"ja-JP"_qs});
    QCOMPARE(QuoteManager::shared().randomQuote(QuoteKind::wisdom).text, u"Text quotes.wisdom.ja.q1"_qs);
}

void QuoteManagerTest::missingTableAnswersTheFallback()
{
    QCOMPARE(QuoteManager::shared().randomQuote(QuoteKind::investment).text, u"暂无更多提示"_qs);
    // The fallback is not a quote, so handing it out must not create the stored list.
    QVERIFY(!m_sim->simDefaults().contains(kShownQuotesDefaultsKey));
}

void QuoteManagerTest::tableThatIsNoRegularFileAnswersTheFallback_data() { NonRegularFile::addRows(); }

void QuoteManagerTest::tableThatIsNoRegularFileAnswersTheFallback()
{
    QFETCH(QString, kind);
    m_sim->simLocale().setPreferredLanguages({u"en-US"_qs});
    QVERIFY(NonRegularFile::make(kind, m_resources->path() + u"/strings/en.lproj/Localizable.strings"_qs));
    QCOMPARE(QuoteManager::shared().randomQuote(QuoteKind::wisdom).text, u"暂无更多提示"_qs);
    QVERIFY(QuoteManager::shared().quoteKeys(QuoteKind::healing).isEmpty());
}

void QuoteManagerTest::shippedCatalogueHasTenOfEachKind_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en-US"_qs;
    QTest::newRow("zh-Hans") << u"zh-CN"_qs;
    QTest::newRow("ja") << u"ja-JP"_qs;
}

// Every shipped quote has a text, an author and a source.
void QuoteManagerTest::shippedCatalogueHasTenOfEachKind()
{
    QFETCH(QString, language);
    // The fixture goes first, then the root is pointed at the resources of the source tree, and
    // the manager is asked for after both, so it reads the real catalogue. cleanup() later resets
    // an empty pointer, which does nothing.
    m_resources.reset();
    m_sim->resources().setRoot(QStringLiteral(TARNELLO_SOURCE_DIR "/resources"));
    m_sim->simLocale().setPreferredLanguages({language});
    QuoteManager &manager = QuoteManager::shared();
    for (const QuoteKind kind : {QuoteKind::investment, QuoteKind::wisdom, QuoteKind::healing}) {
        const QStringList keys = manager.quoteKeys(kind);
        // Ten is a lower bound: a catalogue with more quotes of a kind passes too.
        QVERIFY2(keys.size() >= 10, qPrintable(QuoteManager::prefix(kind)));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const Quote quote = manager.randomQuote(kind);
            QVERIFY(!quote.text.isEmpty() && quote.text != kNoQuoteText);
            // A missing author entry answers its own key, which is not empty, so the suffix has to
            // be checked as well as the length.
            QVERIFY2(
                !quote.author.isEmpty() && !quote.author.endsWith(u".author"_qs), qPrintable(quote.text));
            // An empty source entry arrives as no value and a missing one as its own key; the two
            // conditions catch one case each.
            QVERIFY2(quote.source && !quote.source->endsWith(u".source"_qs), qPrintable(quote.text));
        }
    }
}

QTEST_GUILESS_MAIN(QuoteManagerTest)
#include "quotemanagertest.moc"
