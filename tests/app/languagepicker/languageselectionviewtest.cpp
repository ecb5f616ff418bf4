// The first-launch language picker in a real window under the test X server: what it picks
// from the store, what a tap and Continue store and announce, its texts and its layout.

#include "uitest.h"

#include "language/languagemanager.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simuserdefaults.h"

#include <QFontInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The language is stored by a tap on an option, the flag by Continue; the tests check that neither
// action writes the other's key.
const QString kSelectedLanguage = QStringLiteral("selectedLanguage");
const QString kHasSelectedLanguage = QStringLiteral("hasSelectedLanguage");
// Expected for the system option as well as for English.
const QString kEnglishHint = QStringLiteral("You can change the language anytime in settings");
const QString kChineseHint = QStringLiteral("你可以随时在设置中更改语言");
const QString kJapaneseHint = QStringLiteral("設定でいつでも言語を変更できます");

// The language serves both as the value expected in the store and as the end of the card's object
// name.
struct OptionRow
{
    QString language;
    QString name;
    QString subtitle;
};

// The options as a user reads them, in their order on screen.
const QList<OptionRow> &optionRows()
{
    static const QList<OptionRow> rows{
        {QStringLiteral("system"), QStringLiteral("系统默认 / System"),
            QStringLiteral("跟随系统语言设置 / Follow system settings")},
        {QStringLiteral("zh-Hans"), QStringLiteral("简体中文"), QStringLiteral("Simplified Chinese")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("英语 / English")},
        {QStringLiteral("ja"), QStringLiteral("日本語"), QStringLiteral("日本語 / Japanese")},
    };
    return rows;
}

// option("ja") gives "languageOption-ja", the object name of that card.
QString option(const QString &language) { return QStringLiteral("languageOption-") + language; }

// Items a Repeater makes are found in the visual tree, not among any QObject's children.
using UiTest::findItem;

// The simulated platform with the real defaults store, writing its file at `path`.
class PlatformWithStoreOnDisk : public SimPlatform
{
public:
    explicit PlatformWithStoreOnDisk(const QString &path)
    {
        // Replaces the store that the SimPlatform constructor has already made. After this the
        // object behind m_userDefaults is no SimUserDefaults, so tests on this platform read
        // through a store of their own instead of simDefaults().
        m_userDefaults = std::make_unique<PlistUserDefaults>(path, console());
    }
};

QString textOf(const QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

// The face a text item draws in, as the font system resolves it.
QString faceOf(const QQuickItem *item)
{
    return item ? QFontInfo(item->property("font").value<QFont>()).family() : QString();
}

const QString kChineseFace = QStringLiteral("Noto Sans CJK SC");
const QString kJapaneseFace = QStringLiteral("Noto Sans CJK JP");
const QString kLatinFace = QStringLiteral("Noto Sans");

} // namespace

class LanguageSelectionViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void prePicksTheStoredLanguage_data();
    void prePicksTheStoredLanguage();
    void aTapShowsTheTextsOfThePick_data();
    void aTapShowsTheTextsOfThePick();
    void everyTapStoresAndAppliesTwice_data();
    void everyTapStoresAndAppliesTwice();
    void textsAreDrawnInTheFaceOfTheirLanguage_data();
    void textsAreDrawnInTheFaceOfTheirLanguage();
    void continueWithoutATapStoresOnlyTheFlag();
    void layoutFollowsTheWidth_data();
    void layoutFollowsTheWidth();
    void optionsStayHiddenForAFewTenthsOfASecond();
    void theChoiceReachesTheDiskWhileThePickerRuns();

private:
    // Shows the picker at `size` as the window's only content.
    void show(QSize size = QSize(600, 820));
    // Lets the 0.3 s before the options show pass, and their entrance finish.
    void reveal();
    void verifyPicked(const QString &language);
    [[nodiscard]] QQuickItem *item(const QString &objectName) const
    {
        return findItem(m_scene->root(), objectName);
    }

    // Borrowed: Platform owns the object, and init() points this at a new one before each run.
    SimPlatform *m_sim = nullptr;
    std::unique_ptr<UiTest::Scene> m_scene;
    // Counts language announcements received since show() added its observer.
    int m_posts = 0;
};

void LanguageSelectionViewTest::init()
{
    m_sim = &SimPlatform::install();
    m_posts = 0;
}

// The scene was built on the current platform, so it goes before the next init() installs another.
void LanguageSelectionViewTest::cleanup() { m_scene.reset(); }

void LanguageSelectionViewTest::show(QSize size)
{
    m_scene = std::make_unique<UiTest::Scene>(*m_sim,
        QUrl(QStringLiteral("qrc:/qt/qml/Tarnello/app/languagepicker/LanguageSelectionView.qml")),
        QVariantMap{}, size);
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    // The manager's own first application (at its creation) is not the picker's doing.
    m_sim->simQueue().runUntilIdle();
    // Added after the queue has run, so m_posts still stands at 0 when the test begins to act.
    Platform::current().notificationCenter().addObserver(
        kLanguageChangedNotification, [this](const QVariantMap &) { ++m_posts; });
}

void LanguageSelectionViewTest::reveal()
{
    // Virtual time makes the options due at once; the fade and the slide are then polled until
    // they end. Clicking a card before that would miss it or catch it on the move.
    m_sim->simQueue().advance(0.3);
    QQuickItem *list = item(QStringLiteral("optionList"));
    QVERIFY(list);
    QTRY_COMPARE(list->opacity(), 1.0);
    QTRY_COMPARE(list->property("offset").toReal(), 0.0);
}

void LanguageSelectionViewTest::verifyPicked(const QString &language)
{
    // Goes through all the options, so a second card left selected fails as surely as a wrong one.
    for (const OptionRow &row : optionRows()) {
        QQuickItem *card = item(option(row.language));
        QVERIFY2(card, qPrintable(row.language));
        const bool picked = row.language == language;
        QCOMPARE(card->property("isSelected").toBool(), picked);
        // Scale and checkmark may lag behind the selection, so they are polled, whereas isSelected
        // must already be right.
        QTRY_COMPARE(card->scale(), picked ? 1.02 : 1.0);
        QQuickItem *check = findItem(card, QStringLiteral("checkmark"));
        QVERIFY(check);
        QTRY_COMPARE(check->isVisible(), picked);
    }
}

void LanguageSelectionViewTest::prePicksTheStoredLanguage_data()
{
    // A QVariant column lets a row hold no value at all, or one that is not a string.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("button");

    QTest::newRow("nothing stored") << QVariant() << u"system"_qs << kEnglishHint << u"Continue"_qs;
    QTest::newRow("zh-Hans") << QVariant(u"zh-Hans"_qs) << u"zh-Hans"_qs << kChineseHint << u"继续"_qs;
    QTest::newRow("ja") << QVariant(u"ja"_qs) << u"ja"_qs << kJapaneseHint << u"続ける"_qs;
    QTest::newRow("en") << QVariant(u"en"_qs) << u"en"_qs << kEnglishHint << u"Continue"_qs;
    // Matching is by exact case: "ZH-HANS" is not taken for "zh-Hans" and falls back to the system
    // option, as an unknown code or a number does.
    QTest::newRow("capitals") << QVariant(u"ZH-HANS"_qs) << u"system"_qs << kEnglishHint << u"Continue"_qs;
    QTest::newRow("unknown") << QVariant(u"fr"_qs) << u"system"_qs << kEnglishHint << u"Continue"_qs;
    QTest::newRow("not a string") << QVariant(qint64(2)) << u"system"_qs << kEnglishHint << u"Continue"_qs;
}

void LanguageSelectionViewTest::prePicksTheStoredLanguage()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, picked);
    QFETCH(QString, hint);
    QFETCH(QString, button);

    SimUserDefaults &defaults = m_sim->simDefaults();
    if (stored.isValid())
        defaults.setObject(kSelectedLanguage, stored);
    // Read after the setup, whose own write counts: 0 for the row with nothing stored, 1 for the
    // others.
    const int writes = defaults.writeCount(kSelectedLanguage);
    const int synchronizations = defaults.synchronizeCount();
    show();
    reveal();

    verifyPicked(picked);
    QCOMPARE(textOf(item(QStringLiteral("pickerHint"))), hint);
    QCOMPARE(textOf(item(QStringLiteral("continueLabel"))), button);
    // Coming on screen writes nothing and announces nothing.
    QCOMPARE(defaults.writeCount(kSelectedLanguage), writes);
    QCOMPARE(defaults.synchronizeCount(), synchronizations);
    // A value the picker cannot use stays as it was: "fr" is still "fr", although the system
    // option is shown.
    QCOMPARE(defaults.object(kSelectedLanguage), stored);
    // Announcements come through the queue, so a count of 0 proves something only once the queue
    // has run dry.
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(m_posts, 0);
}

void LanguageSelectionViewTest::aTapShowsTheTextsOfThePick_data()
{
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QStringList>("systemLanguages");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("button");

    const QStringList english{u"en-US"_qs};
    QTest::newRow("Chinese") << u"zh-Hans"_qs << english << kChineseHint << u"继续"_qs;
    QTest::newRow("Japanese") << u"ja"_qs << english << kJapaneseHint << u"続ける"_qs;
    // The Japanese desktop shows that the texts follow the pick and not the system language.
    QTest::newRow("English") << u"en"_qs << QStringList{u"ja-JP"_qs} << kEnglishHint << u"Continue"_qs;
    // The system's own language does not make these texts Chinese or Japanese.
    QTest::newRow("system on a Chinese desktop")
        << u"system"_qs << QStringList{u"zh-CN"_qs} << kEnglishHint << u"Continue"_qs;
    QTest::newRow("system on a Japanese desktop")
        << u"system"_qs << QStringList{u"ja-JP"_qs} << kEnglishHint << u"Continue"_qs;
}

void LanguageSelectionViewTest::aTapShowsTheTextsOfThePick()
{
    QFETCH(QString, tapped);
    QFETCH(QStringList, systemLanguages);
    QFETCH(QString, hint);
    QFETCH(QString, button);

    // Set before show(), so the picker meets this system language from its start.
    m_sim->simLocale().setPreferredLanguages(systemLanguages);
    // Start from another pick, so that every tap changes it.
    m_sim->simDefaults().setString(kSelectedLanguage, tapped == u"ja" ? u"en"_qs : u"ja"_qs);
    show();
    reveal();

    QVERIFY(UiTest::Scene::click(item(option(tapped))));
    // At once, before the queued applications run.
    QCOMPARE(textOf(item(QStringLiteral("pickerHint"))), hint);
    QCOMPARE(textOf(item(QStringLiteral("continueLabel"))), button);
    m_scene->settle(50);
    verifyPicked(tapped);

    // The rest stays as it is, whatever the pick.
    QCOMPARE(textOf(item(QStringLiteral("pickerTitle"))), u"欢迎使用 Tarnello"_qs);
    QCOMPARE(textOf(item(QStringLiteral("pickerSubtitle"))), u"请选择您的语言 / Choose your language"_qs);
    // The same texts as right after the tap: applying the language must not change them.
    QCOMPARE(textOf(item(QStringLiteral("pickerHint"))), hint);
    QCOMPARE(textOf(item(QStringLiteral("continueLabel"))), button);
    for (const OptionRow &row : optionRows()) {
        QQuickItem *card = item(option(row.language));
        QCOMPARE(textOf(findItem(card, QStringLiteral("optionName"))), row.name);
        QCOMPARE(textOf(findItem(card, QStringLiteral("optionSubtitle"))), row.subtitle);
    }
}

void LanguageSelectionViewTest::everyTapStoresAndAppliesTwice_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QString>("locale");

    QTest::newRow("a new pick") << QVariant() << u"ja"_qs << u"ja_JP"_qs;
    // Tapping the current option is not skipped: it stores, synchronizes and announces like a new
    // pick.
    QTest::newRow("the option already picked") << QVariant(u"zh-Hans"_qs) << u"zh-Hans"_qs << u"zh_CN"_qs;
}

void LanguageSelectionViewTest::everyTapStoresAndAppliesTwice()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, tapped);
    QFETCH(QString, locale);

    SimUserDefaults &defaults = m_sim->simDefaults();
    if (stored.isValid())
        defaults.setObject(kSelectedLanguage, stored);
    show();
    reveal();
    // Taken after the picker has appeared, so the differences below come from taps alone.
    const int writes = defaults.writeCount(kSelectedLanguage);
    const int synchronizations = defaults.synchronizeCount();

    QVERIFY(UiTest::Scene::click(item(option(tapped))));
    // Stored at once, by the picker and again through the manager, and synchronized.
    QCOMPARE(defaults.object(kSelectedLanguage).toString(), tapped);
    // With nothing stored the count goes from 0 to 2; with "zh-Hans" stored by the setup it goes
    // from 1 to 3.
    QCOMPARE(defaults.writeCount(kSelectedLanguage), writes + 2);
    QCOMPARE(defaults.synchronizeCount(), synchronizations + 1);
    // A tap alone does not finish the picker; the flag waits for Continue.
    QVERIFY(!defaults.contains(kHasSelectedLanguage));
    // Announced only on later turns of the main queue, twice.
    QCOMPARE(m_posts, 0);
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(m_posts, 2);
    QCOMPARE(LanguageManager::shared().currentLocale().name(), locale);

    QVERIFY(UiTest::Scene::click(item(option(u"en"_qs))));
    m_sim->simQueue().runUntilIdle();
    // The counter is not reset between taps: two posts from the first and two from this one.
    QCOMPARE(m_posts, 4);
    QCOMPARE(defaults.writeCount(kSelectedLanguage), writes + 4);
    QCOMPARE(LanguageManager::shared().currentLocale().name(), u"en_US"_qs);
}

void LanguageSelectionViewTest::textsAreDrawnInTheFaceOfTheirLanguage_data()
{
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QString>("footerFace");
    QTest::newRow("Japanese") << u"ja"_qs << kJapaneseFace;
    QTest::newRow("English") << u"en"_qs << kLatinFace;
    QTest::newRow("Chinese") << u"zh-Hans"_qs << kChineseFace;
}

// Whatever the interface language becomes, a fixed text is drawn in the face of the language it
// is written in: the Chinese title keeps the Chinese forms of 迎 and 选 under a Japanese one.
void LanguageSelectionViewTest::textsAreDrawnInTheFaceOfTheirLanguage()
{
    QFETCH(QString, tapped);
    QFETCH(QString, footerFace);
    m_sim->simDefaults().setString(kSelectedLanguage, tapped == u"ja" ? u"en"_qs : u"ja"_qs);
    show();
    reveal();
    QVERIFY(UiTest::Scene::click(item(option(tapped))));
    m_scene->settle(50);
    QCOMPARE(LanguageManager::shared().resolvedLanguageCode().left(2), tapped.left(2));

    QCOMPARE(faceOf(item(QStringLiteral("pickerTitle"))), kChineseFace);
    QCOMPARE(faceOf(item(QStringLiteral("pickerSubtitle"))), kChineseFace);
    QCOMPARE(faceOf(item(QStringLiteral("pickerHint"))), footerFace);
    QCOMPARE(faceOf(item(QStringLiteral("continueLabel"))), footerFace);
    const QMap<QString, QPair<QString, QString>> optionFaces{
        {u"system"_qs, {kChineseFace, kChineseFace}},
        {u"zh-Hans"_qs, {kChineseFace, kLatinFace}},
        {u"en"_qs, {kLatinFace, kChineseFace}},
        {u"ja"_qs, {kJapaneseFace, kJapaneseFace}},
    };
    for (auto it = optionFaces.cbegin(); it != optionFaces.cend(); ++it) {
        QQuickItem *card = item(option(it.key()));
        QVERIFY(card);
        QCOMPARE(faceOf(findItem(card, QStringLiteral("optionName"))), it.value().first);
        QCOMPARE(faceOf(findItem(card, QStringLiteral("optionSubtitle"))), it.value().second);
    }
}

void LanguageSelectionViewTest::continueWithoutATapStoresOnlyTheFlag()
{
    SimUserDefaults &defaults = m_sim->simDefaults();
    show();
    reveal();
    QCOMPARE(m_scene->root()->property("hasSelectedLanguage").toBool(), false);
    // The string form finds the signal by name at run time, as the tests do with the properties of
    // this QML item.
    QSignalSpy flagChanges(m_scene->root(), SIGNAL(hasSelectedLanguageChanged()));
    const int synchronizations = defaults.synchronizeCount();

    QVERIFY(UiTest::Scene::click(item(QStringLiteral("continueButton"))));
    QCOMPARE(defaults.object(kHasSelectedLanguage), QVariant(true));
    QCOMPARE(defaults.synchronizeCount(), synchronizations + 1);
    QCOMPARE(m_scene->root()->property("hasSelectedLanguage").toBool(), true);
    // Exactly one signal, so code bound to the flag reacts once.
    QCOMPARE(flagChanges.count(), 1);
    m_sim->simQueue().runUntilIdle();
    QVERIFY(!defaults.contains(kSelectedLanguage));
    // Stricter than the check above: a write that was later removed would still show in the count.
    QCOMPARE(defaults.writeCount(kSelectedLanguage), 0);
    QCOMPARE(m_posts, 0);
}

void LanguageSelectionViewTest::layoutFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("buttonWidth");
    QTest::addColumn<qreal>("padding");

    // At 600 the button starts at (600 - 320) / 2 = 140 and a card is 600 - 80 = 520 wide. At 300
    // both shrink, so the button starts at 30 and a card is 240 wide. At 800 button and padding
    // stay as at 600, and only the cards grow, to 720.
    QTest::newRow("600") << 600 << 320.0 << 40.0;
    QTest::newRow("300") << 300 << 240.0 << 30.0;
    QTest::newRow("800") << 800 << 320.0 << 40.0;
}

void LanguageSelectionViewTest::layoutFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(qreal, buttonWidth);
    QFETCH(qreal, padding);

    show(QSize(width, 820));
    reveal();
    QCOMPARE(m_scene->root()->width(), qreal(width));
    QQuickItem *button = item(QStringLiteral("continueButton"));
    QVERIFY(button);
    QCOMPARE(button->width(), buttonWidth);
    QCOMPARE(button->height(), 50.0);
    QCOMPARE(button->mapToScene(QPointF(0, 0)).x(), (width - buttonWidth) / 2);
    // An option that is not picked, so unscaled.
    QQuickItem *card = item(option(u"en"_qs));
    QVERIFY(card);
    QCOMPARE(card->mapToScene(QPointF(0, 0)).x(), padding);
    QCOMPARE(card->width(), width - 2 * padding);

    // A click on the button lands on it, whatever the width; a content taller than the view
    // is scrolled to first, as a user would.
    if (QQuickItem *scroll = item(u"pickerScroll"_qs); scroll && scroll->property("interactive").toBool())
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
    QVERIFY(UiTest::Scene::click(button));
    QCOMPARE(m_sim->simDefaults().object(kHasSelectedLanguage), QVariant(true));
}

void LanguageSelectionViewTest::optionsStayHiddenForAFewTenthsOfASecond()
{
    show();
    QQuickItem *list = item(QStringLiteral("optionList"));
    QQuickItem *card = item(option(u"ja"_qs));
    QVERIFY(list && card);
    // Measured before any time passes, as the start of the slide. The pick is the system option
    // here, so this card is unscaled and its position is not shifted by a scale.
    const qreal hiddenY = card->mapToScene(QPointF(0, 0)).y();

    // One millisecond short of the 0.3 s. The settling that follows gives an entrance begun too
    // early the chance to show.
    m_sim->simQueue().advance(0.299);
    m_scene->settle(200);
    QCOMPARE(list->opacity(), 0.0);
    QCOMPARE(card->mapToScene(QPointF(0, 0)).y(), hiddenY);
    // What cannot be seen cannot be picked.
    QVERIFY(UiTest::Scene::click(card));
    QVERIFY(!m_sim->simDefaults().contains(kSelectedLanguage));

    // Completes the delay exactly, since the queue counts whole nanoseconds: 299,000,000 +
    // 1,000,000 = 300,000,000.
    m_sim->simQueue().advance(0.001);
    QTRY_COMPARE(list->opacity(), 1.0);
    // Scene y grows downwards, so the card ends 50 higher than it started.
    QTRY_COMPARE(card->mapToScene(QPointF(0, 0)).y(), hiddenY - 50);
    QVERIFY(UiTest::Scene::click(card));
    QCOMPARE(m_sim->simDefaults().object(kSelectedLanguage), QVariant(u"ja"_qs));
}

void LanguageSelectionViewTest::theChoiceReachesTheDiskWhileThePickerRuns()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("defaults.plist"));
    // Takes the place of the platform from init(). The raw pointer must be read before the move,
    // which empties the unique_ptr.
    auto platform = std::make_unique<PlatformWithStoreOnDisk>(path);
    m_sim = platform.get();
    Platform::install(std::move(platform));
    show();
    reveal();

    QVERIFY(UiTest::Scene::click(item(option(u"ja"_qs))));
    QVERIFY(UiTest::Scene::click(item(QStringLiteral("continueButton"))));
    m_sim->simQueue().runUntilIdle();
    // Read back by a second store while the first one is still open: nothing waits for the
    // flush at exit.
    const auto stored = [&path](const QString &key) {
        // Each call opens the file anew, so the answer cannot come from values the first store
        // holds in memory. The console is declared first and so outlives the store that uses it.
        SimConsole console;
        return PlistUserDefaults(path, console).object(key);
    };
    // The flag is the later of the two writes. Once it can be read from the file, the language
    // must be there too and is compared without waiting.
    QTRY_COMPARE(stored(kHasSelectedLanguage), QVariant(true));
    QCOMPARE(stored(kSelectedLanguage), QVariant(u"ja"_qs));

    // The store flushes as the platform goes, which must be before its folder does.
    m_scene.reset();
    Platform::uninstall();
}

// Creates a GUI application, which the picker's window needs, unlike the guiless main of tests
// without one.
QTEST_MAIN(LanguageSelectionViewTest)
#include "languageselectionviewtest.moc"
