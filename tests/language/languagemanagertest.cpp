#include "language/languagemanager.h"
#include "language/language.h"
#include "language/stringstable.h"
#include "platform/locale.h"
#include "platform/notificationcenter.h"
#include "platform/resources.h"
#include "platform/sharedinstances.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "tests/nonregularfile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using Environment = QHash<QString, QString>;

namespace {

// The defaults key under which the manager keeps the choice; tests write it directly to set a
// choice before the manager exists.
const QString kSelected = QStringLiteral("selectedLanguage");
// The whole second line of a lookup whose language has no folder. Console lines are compared word
// for word, so a new wording in the manager has to be repeated here.
const QString kNotFound = QStringLiteral("本地化调试 - 未找到翻译，使用默认值");

// The first line of a lookup. `code` is the resolved language: with "system" stored and Japanese
// preferred it is "ja".
QString requestLine(const QString &code, const QString &key)
{
    return QStringLiteral("本地化调试 - 当前语言: ") + code + QStringLiteral(", 正在本地化: ") + key;
}

// The second line of a lookup that had a table to read. It is also written for a missing key, with
// the key itself as the text.
QString foundLine(const QString &text) { return QStringLiteral("本地化调试 - 找到翻译: ") + text; }

QString bundle(const QString &name)
{
    return qEnvironmentVariable("TARNELLO_TEST_DATA") + QStringLiteral("/strings/bundles/") + name;
}

// Counts the frames asked of a window, which is how a test sees that a language change redraws it.
class CountingWindow : public QWindow
{
public:
    int updateRequests = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++updateRequests;
        // The base class still handles the event, so counting does not alter how the window
        // behaves.
        return QWindow::event(event);
    }
};

} // namespace

class LanguageManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void languageRawValues();
    void everyShippedLanguageIsComplete();
    void faceOfCode_data();
    void faceOfCode();
    void systemLanguageFromEnvironment_data();
    void systemLanguageFromEnvironment();
    void storedChoiceResolves_data();
    void storedChoiceResolves();
    void lookupWritesTwoLines_data();
    void lookupWritesTwoLines();
    void choiceTakesEffectAtNextLookupWithoutAnnouncement();
    void missingFolderFallsBackToSystemTable_data();
    void missingFolderFallsBackToSystemTable();
    void malformedTableIsReportedOnceAndReadAsEmpty();
    void tableThatIsNoRegularFileIsNotRead_data();
    void tableThatIsNoRegularFileIsNotRead();
    void shippedTablesHaveEveryKeyInEveryLanguage();

    void creationAppliesLanguageOneTurnLater();
    void applyLanguagePostsInCallOrder();
    void blockOfDestroyedManagerDoesNothing();
    void appliedLanguageRedrawsWindows();

private:
    // Not owned: init() points it at the platform installed for the current test or data row.
    SimPlatform *m_platform = nullptr;
};

// Runs before each data row too, so no row sees the stored values or console lines of another.
void LanguageManagerTest::init() { m_platform = &SimPlatform::install(); }

void LanguageManagerTest::languageRawValues()
{
    QCOMPARE(allLanguageCases(),
        (QList<Language>{Language::system, Language::chinese, Language::english, Language::japanese}));
    for (Language language : allLanguageCases()) {
        QCOMPARE(languageFromRawValue(rawValue(language)), language);
        // A language must hash like its raw string under the same seed.
        QCOMPARE(qHash(language, 7), qHash(rawValue(language), 7));
    }
    // Pins the stored spelling itself; the round trip above would still pass if both directions
    // changed together.
    QCOMPARE(rawValue(Language::chinese), QStringLiteral("zh-Hans"));
    // Matching is exact: another case, a leading space or an empty string gives no language.
    for (const char *other : {"ZH-HANS", "zh-hans", "System", "fr", " en", ""})
        QCOMPARE(languageFromRawValue(QString::fromLatin1(other)), std::nullopt);
}

// A row added for a new language with a fact left out would draw its texts in the wrong face
// or never be chosen by the system's preferences.
void LanguageManagerTest::everyShippedLanguageIsComplete()
{
    for (const LanguageInfo &row : languageTable()) {
        const QString raw = rawValue(row.language);
        if (row.language == Language::system) {
            QVERIFY(!*row.tagLanguage);
            continue;
        }
        QVERIFY2(*row.tagLanguage && raw.startsWith(QLatin1String(row.tagLanguage)), qPrintable(raw));
        QVERIFY2(*row.face, qPrintable(raw));
        QCOMPARE(languageInfoForCode(raw), &row);
        QVERIFY2(row.picker.hint && row.picker.continueLabel, qPrintable(raw));
        QVERIFY2(
            m_platform->resources().isDirectory(QStringLiteral("strings/") + raw + QStringLiteral(".lproj")),
            qPrintable(raw));
    }
}

void LanguageManagerTest::faceOfCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("face");

    QTest::newRow("zh-Hans") << QStringLiteral("zh-Hans") << QStringLiteral("Noto Sans CJK SC");
    QTest::newRow("zh_CN locale") << QStringLiteral("zh_CN") << QStringLiteral("Noto Sans CJK SC");
    QTest::newRow("ja") << QStringLiteral("ja") << QStringLiteral("Noto Sans CJK JP");
    QTest::newRow("ja_JP locale") << QStringLiteral("ja_JP") << QStringLiteral("Noto Sans CJK JP");
    QTest::newRow("en_US locale") << QStringLiteral("en_US") << QStringLiteral("Noto Sans");
    QTest::newRow("system") << QStringLiteral("system") << QStringLiteral("Noto Sans");
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("Noto Sans");
    QTest::newRow("C locale") << QStringLiteral("C") << QStringLiteral("Noto Sans");
    QTest::newRow("empty") << QString() << QStringLiteral("Noto Sans");
}

void LanguageManagerTest::faceOfCode()
{
    QFETCH(QString, code);
    QFETCH(QString, face);
    QCOMPARE(LanguageManager::shared().faceOf(code), face);
}

void LanguageManagerTest::systemLanguageFromEnvironment_data()
{
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QString>("code");

    // Fills in all three variables for a row; one that a row does not use is empty, not absent.
    const auto env = [](const char *language, const char *lcAll, const char *lang) {
        return Environment{{QStringLiteral("LANGUAGE"), QString::fromLatin1(language)},
            {QStringLiteral("LC_ALL"), QString::fromLatin1(lcAll)},
            {QStringLiteral("LANG"), QString::fromLatin1(lang)}};
    };
    // Chinese of any region or script maps to the one Chinese table.
    QTest::newRow("zh_TW.UTF-8") << env("", "", "zh_TW.UTF-8") << QStringLiteral("zh-Hans");
    QTest::newRow("zh-Hant-TW") << env("zh_Hant_TW", "", "en_US.UTF-8") << QStringLiteral("zh-Hans");
    QTest::newRow("en-GB") << env("", "", "en_GB.UTF-8") << QStringLiteral("en");
    QTest::newRow("ja-JP") << env("", "", "ja_JP.UTF-8") << QStringLiteral("ja");
    // A language without a table of its own ends at zh-Hans, as does an environment with nothing
    // set.
    QTest::newRow("fr-FR") << env("", "", "fr_FR.UTF-8") << QStringLiteral("zh-Hans");
    QTest::newRow("nothing set") << env("", "", "") << QStringLiteral("zh-Hans");
    QTest::newRow("C ignores LANGUAGE") << env("ja", "", "C") << QStringLiteral("zh-Hans");
    QTest::newRow("LC_ALL before LANG") << env("", "ja_JP.UTF-8", "en_US.UTF-8") << QStringLiteral("ja");
    QTest::newRow("LANGUAGE first entry") << env("ja:en_GB", "", "zh_CN.UTF-8") << QStringLiteral("ja");
    // Only the first preferred language counts, even when a later one has a table.
    QTest::newRow("first entry unsupported") << env("fr:ja", "", "en_US.UTF-8") << QStringLiteral("zh-Hans");
    QTest::newRow("case-sensitive") << env("", "", "EN_US.UTF-8") << QStringLiteral("zh-Hans");
}

void LanguageManagerTest::systemLanguageFromEnvironment()
{
    QFETCH(Environment, environment);
    QFETCH(QString, code);

    // The variables come from the row through this function, so the environment of the test
    // process is neither read nor changed.
    const EnvironmentLocale locale(
        [&](const char *name) { return environment.value(QString::fromLatin1(name)); });
    // Joins the two halves under test: EnvironmentLocale turns variables into preferred languages,
    // and the manager turns those into a code.
    m_platform->simLocale().setPreferredLanguages(locale.preferredLanguages());
    QCOMPARE(LanguageManager::systemLanguageCode(), code);
    // Nothing is stored here, so the resolved language has to be the system's.
    QCOMPARE(LanguageManager::resolvedLanguageCode(), code);
}

void LanguageManagerTest::storedChoiceResolves_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("code");

    // The system language is Japanese throughout, so a fall back to "system" shows as "ja".
    QTest::newRow("absent") << QVariant() << QStringLiteral("ja");
    QTest::newRow("system") << QVariant(QStringLiteral("system")) << QStringLiteral("ja");
    QTest::newRow("zh-Hans") << QVariant(QStringLiteral("zh-Hans")) << QStringLiteral("zh-Hans");
    QTest::newRow("en") << QVariant(QStringLiteral("en")) << QStringLiteral("en");
    QTest::newRow("fr") << QVariant(QStringLiteral("fr")) << QStringLiteral("ja");
    QTest::newRow("ZH-HANS") << QVariant(QStringLiteral("ZH-HANS")) << QStringLiteral("ja");
    // A stored value of the wrong type counts as no choice and is not converted to text.
    QTest::newRow("not a string") << QVariant(qint64(2)) << QStringLiteral("ja");
}

void LanguageManagerTest::storedChoiceResolves()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, code);

    m_platform->simLocale().setPreferredLanguages({QStringLiteral("ja-JP")});
    // An invalid variant stands for an absent key, so nothing is written for that row.
    if (stored.isValid())
        m_platform->simDefaults().setObject(kSelected, stored);

    QCOMPARE(LanguageManager::resolvedLanguageCode(), code);
    (void)LanguageManager::localizedString(QStringLiteral("k"));
    // Only the first line is compared, because it names the resolved code; whether "k" has a text
    // does not matter here.
    QCOMPARE(m_platform->simConsole().lines().first(), requestLine(code, QStringLiteral("k")));
    if (!stored.isValid())
        QCOMPARE(LanguageManager::shared().selectedLanguage(), QStringLiteral("system"));
}

void LanguageManagerTest::lookupWritesTwoLines_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("stats.icon.category.app")
                        << QStringLiteral("Applications");
    QTest::newRow("zh-Hans") << QStringLiteral("zh-Hans") << QStringLiteral("stats.icon.category.website")
                             << QStringLiteral("网站");
    QTest::newRow("ja") << QStringLiteral("ja") << QStringLiteral("stats.icon.category.system")
                        << QStringLiteral("システム操作");
    // A missing key comes back as its own text, and the log treats it like a translation that was
    // found.
    QTest::newRow("missing key") << QStringLiteral("en") << QStringLiteral("no.such.key")
                                 << QStringLiteral("no.such.key");
}

void LanguageManagerTest::lookupWritesTwoLines()
{
    QFETCH(QString, selected);
    QFETCH(QString, key);
    QFETCH(QString, text);

    m_platform->simDefaults().setString(kSelected, selected);
    // Twice: the second lookup, served from the parsed table, must look and log the same.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(LanguageManager::localizedString(key), text);
        // takeLines empties the console, so each round is compared with its own two lines.
        QCOMPARE(
            m_platform->simConsole().takeLines(), (QStringList{requestLine(selected, key), foundLine(text)}));
    }
}

// Storing a choice changes lookups at once but leaves the locale, the revision and the observers
// alone; those belong to applyLanguage.
void LanguageManagerTest::choiceTakesEffectAtNextLookupWithoutAnnouncement()
{
    LanguageManager &manager = LanguageManager::shared();
    // Lets the application queued by the manager's creation finish first, so that it is not
    // mistaken for an effect of the writes below.
    m_platform->simQueue().runUntilIdle();
    const QLocale before = manager.currentLocale();
    const int revision = manager.revision();
    QSignalSpy posts(&m_platform->notificationCenter(), &NotificationCenter::posted);

    const QString key = QStringLiteral("stats.icon.category.app");
    manager.setSelectedLanguage(QStringLiteral("en"));
    QCOMPARE(LanguageManager::localizedString(key), QStringLiteral("Applications"));
    manager.setSelectedLanguage(QStringLiteral("ja"));
    QCOMPARE(LanguageManager::localizedString(key), QStringLiteral("アプリケーション"));
    QCOMPARE(m_platform->simDefaults().values().value(kSelected), QVariant(QStringLiteral("ja")));

    // Had a write queued a block, it would run here and the checks below would catch it.
    m_platform->simQueue().runUntilIdle();
    QCOMPARE(posts.count(), 0);
    QCOMPARE(manager.currentLocale(), before);
    QCOMPARE(manager.revision(), revision);
}

// The choice is "ja" in every row, and the bundles used have no folder for it. The rows vary the
// preferred languages that then pick a table.
void LanguageManagerTest::missingFolderFallsBackToSystemTable_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    const QString partial = bundle(QStringLiteral("partial"));
    const QString greeting = QStringLiteral("greeting");
    // en-GB has no folder of its own, so its language part picks en.
    QTest::newRow("by language") << partial << QStringList{QStringLiteral("en-GB")} << greeting
                                 << QStringLiteral("Hello (en)");
    // The folder for the full tag wins, and the later "en" is not reached.
    QTest::newRow("by exact tag") << partial << QStringList{QStringLiteral("fr-CA"), QStringLiteral("en")}
                                  << greeting << QStringLiteral("Bonjour (fr-CA)");
    // Unlike the choice of the system language, this search goes on past a first entry that has no
    // folder.
    QTest::newRow("first with a folder")
        << partial << QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")} << greeting
        << QStringLiteral("Hello (en)");
    QTest::newRow("Traditional Chinese") << partial << QStringList{QStringLiteral("zh-Hant-TW")} << greeting
                                         << QStringLiteral("你好 (zh-Hans)");
    // With nothing suitable among the preferences, zh-Hans is the last resort.
    QTest::newRow("none fits") << partial << QStringList{QStringLiteral("de-DE")} << greeting
                               << QStringLiteral("你好 (zh-Hans)");
    QTest::newRow("no preferences") << partial << QStringList{} << greeting
                                    << QStringLiteral("你好 (zh-Hans)");
    // A tag with a path in it is passed over like one that has no folder.
    QTest::newRow("tag leaving the folder")
        << partial << QStringList{QStringLiteral("../evil")} << greeting << QStringLiteral("你好 (zh-Hans)");
    QTest::newRow("key missing") << partial << QStringList{QStringLiteral("en")} << QStringLiteral("absent")
                                 << QStringLiteral("absent");
    // With no table to read, the lookup still returns the key.
    QTest::newRow("no tables at all") << bundle(QStringLiteral("does-not-exist"))
                                      << QStringList{QStringLiteral("en")} << greeting << greeting;
}

void LanguageManagerTest::missingFolderFallsBackToSystemTable()
{
    QFETCH(QString, root);
    QFETCH(QStringList, preferred);
    QFETCH(QString, key);
    QFETCH(QString, text);

    m_platform->resources().setRoot(root);
    m_platform->simLocale().setPreferredLanguages(preferred);
    m_platform->simDefaults().setString(kSelected, QStringLiteral("ja"));

    QCOMPARE(LanguageManager::localizedString(key), text);
    // The log names the chosen language and says that nothing was found, even in rows where the
    // fallback table supplied the text.
    QCOMPARE(m_platform->simConsole().takeLines(),
        (QStringList{requestLine(QStringLiteral("ja"), key), kNotFound}));
}

// A folder with a faulty table is not a missing folder: the lookup logs a found text, the key
// itself, and does not turn to the system's table.
void LanguageManagerTest::malformedTableIsReportedOnceAndReadAsEmpty()
{
    m_platform->resources().setRoot(bundle(QStringLiteral("broken")));
    m_platform->simDefaults().setString(kSelected, QStringLiteral("en"));
    const QString path
        = bundle(QStringLiteral("broken")) + QStringLiteral("/strings/en.lproj/Localizable.strings");
    const QString key = QStringLiteral("greeting");

    // "greeting" is well formed in the file, but a half-read table is not used.
    QCOMPARE(LanguageManager::localizedString(key), key);
    // The report stands between the two usual lines, since the table is read during the lookup.
    QCOMPARE(m_platform->simConsole().takeLines(),
        (QStringList{requestLine(QStringLiteral("en"), key),
            QStringLiteral("LanguageManager - 无法读取字符串表: ") + path
                + QStringLiteral(": line 2: unterminated string"),
            foundLine(key)}));
    QCOMPARE(LanguageManager::localizedString(key), key);
    // No second report: the empty result is kept, so the file is not parsed again for the next
    // lookup.
    QCOMPARE(m_platform->simConsole().takeLines(),
        (QStringList{requestLine(QStringLiteral("en"), key), foundLine(key)}));
}

void LanguageManagerTest::tableThatIsNoRegularFileIsNotRead_data() { NonRegularFile::addRows(); }

// A table file is replaced by something that is not one: it is reported and read as empty
// at once, never waited on.
void LanguageManagerTest::tableThatIsNoRegularFileIsNotRead()
{
    QFETCH(QString, kind);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("strings/en.lproj/Localizable.strings"));
    QVERIFY(NonRegularFile::make(kind, path));
    m_platform->resources().setRoot(root.path());
    m_platform->simDefaults().setString(kSelected, QStringLiteral("en"));
    const QString key = QStringLiteral("greeting");
    QCOMPARE(LanguageManager::localizedString(key), key);
    const QStringList lines = m_platform->simConsole().takeLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1),
        QStringLiteral("LanguageManager - 无法读取字符串表: ") + path + QStringLiteral(": ")
            + NonRegularFile::reason(kind));
}

void LanguageManagerTest::shippedTablesHaveEveryKeyInEveryLanguage()
{
    QHash<QString, QHash<QString, QString>> tables;
    QSet<QString> keys;
    for (Language language : allLanguageCases()) {
        // "system" only points at another language and has no table.
        if (language == Language::system)
            continue;
        const QString code = rawValue(language);
        QFile file(m_platform->resources().filePath(
            QStringLiteral("strings/") + code + QStringLiteral(".lproj/Localizable.strings")));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const StringsTable::Result result = StringsTable::parse(file.readAll());
        QVERIFY2(result.ok(), qPrintable(code + QStringLiteral(": ") + result.error));
        tables.insert(code, result.entries);
        // Gathers the keys of all tables, so the check works in every direction: a key found only
        // in ja fails for both en and zh-Hans.
        for (auto it = result.entries.cbegin(); it != result.entries.cend(); ++it)
            keys.insert(it.key());
    }
    // Three empty tables would otherwise agree with each other and pass.
    QVERIFY(!keys.isEmpty());
    for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
        for (const QString &key : std::as_const(keys)) {
            const QString where = table.key() + QStringLiteral(": ") + key;
            QVERIFY2(table->contains(key), qPrintable(where));
            // A text equal to its key would look just like a failed lookup, and a blank one would
            // leave a gap on screen.
            QVERIFY2(!table->value(key).trimmed().isEmpty() && table->value(key) != key, qPrintable(where));
        }
    }
}

void LanguageManagerTest::creationAppliesLanguageOneTurnLater()
{
    // Both values have to be in place before the first call of shared(), which creates the
    // manager.
    m_platform->simLocale().setCurrentLocaleName(QStringLiteral("de_DE"));
    m_platform->simDefaults().setString(kSelected, QStringLiteral("ja"));
    QSignalSpy posts(&m_platform->notificationCenter(), &NotificationCenter::posted);

    LanguageManager &manager = LanguageManager::shared();
    // Until the queue runs, the manager shows the desktop's locale and not the stored Japanese.
    QCOMPARE(manager.currentLocale(), QLocale(QStringLiteral("de_DE")));
    QCOMPARE(posts.count(), 0);

    m_platform->simQueue().runUntilIdle();
    QCOMPARE(posts.count(), 1);
    // The spy records the signal's arguments in order: the notification's name, then its payload.
    QCOMPARE(posts.at(0).at(0).toString(), kLanguageChangedNotification);
    QVERIFY(posts.at(0).at(1).toMap().isEmpty());
    QCOMPARE(manager.currentLocale(), QLocale(QStringLiteral("ja")));
    QCOMPARE(manager.revision(), 1);
}

void LanguageManagerTest::applyLanguagePostsInCallOrder()
{
    m_platform->simLocale().setCurrentLocaleName(QStringLiteral("de_DE"));
    LanguageManager &manager = LanguageManager::shared();
    // Creation queues one application of its own; running it now brings the revision to 1.
    m_platform->simQueue().runUntilIdle();
    manager.setSelectedLanguage(QStringLiteral("zh-Hans"));
    m_platform->simQueue().runUntilIdle(); // nothing queued by the write
    const QLocale initial = manager.currentLocale();

    QStringList localesAtPost;
    m_platform->notificationCenter().addObserver(
        kLanguageChangedNotification, [&](const QVariantMap &payload) {
            QVERIFY(payload.isEmpty());
            // Noted while the notification is being delivered, which shows that the locale is
            // already the new one when observers hear of it.
            localesAtPost.append(manager.currentLocale().name());
        });
    QSignalSpy localeChanges(&manager, &LanguageManager::currentLocaleChanged);
    QSignalSpy revisionChanges(&manager, &LanguageManager::revisionChanged);

    // Each call resolves the language when it is made, not when its block runs.
    manager.setSelectedLanguage(QStringLiteral("en"));
    manager.applyLanguage();
    manager.setSelectedLanguage(QStringLiteral("ja"));
    manager.applyLanguage();
    // Neither call may act at once; both blocks are still waiting.
    QVERIFY(localesAtPost.isEmpty());
    QCOMPARE(manager.currentLocale(), initial);

    m_platform->simQueue().runUntilIdle();
    // Had the blocks read the choice when they ran, both entries would be Japanese.
    QCOMPARE(localesAtPost,
        (QStringList{QLocale(QStringLiteral("en")).name(), QLocale(QStringLiteral("ja")).name()}));
    QCOMPARE(localeChanges.count(), 2);
    QCOMPARE(revisionChanges.count(), 2);
    // One from creation and two from the calls above.
    QCOMPARE(manager.revision(), 3);
}

void LanguageManagerTest::blockOfDestroyedManagerDoesNothing()
{
    QSignalSpy posts(&m_platform->notificationCenter(), &NotificationCenter::posted);
    LanguageManager::shared().applyLanguage();
    // One block comes from the manager's creation and one from the explicit call.
    QCOMPARE(m_platform->simQueue().pendingCount(), std::size_t(2));

    // Destroys the manager while both blocks are still queued; they have to notice that and post
    // nothing.
    SharedInstances::reset();
    m_platform->simQueue().runUntilIdle();
    QCOMPARE(posts.count(), 0);
}

void LanguageManagerTest::appliedLanguageRedrawsWindows()
{
    CountingWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    (void)LanguageManager::shared();
    // Handles the window's own pending events. The manager's block waits in the simulated queue,
    // which the event loop does not run.
    QTest::qWait(20);
    window.updateRequests = 0; // exposing the window may have asked for frames of its own
    QCOMPARE(window.updateRequests, 0);

    m_platform->simQueue().runUntilIdle();
    // The request reaches the window through the event loop and not the simulated queue, so the
    // check has to wait for it.
    QTRY_COMPARE(window.updateRequests, 1);
}

// A GUI application, so that the redraw of top-level windows can be observed.
QTEST_MAIN(LanguageManagerTest)
#include "languagemanagertest.moc"
