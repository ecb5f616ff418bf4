// The settings sheet in a real window: a tap on a theme or a language stores it, a language tap
// announces the change three times with the sheet's own post first, the sheet rebuilds itself in
// the new language looking each text up once, and its close button dismisses the sheet once.

#include "uitest.h"

#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/resources.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/systemcolors.h"
#include "theme/thememanager.h"

#include <QAbstractItemModelTester>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMap>
#include <QPointer>
#include <QQuickWindow>
#include <QWheelEvent>

namespace {

// The scene that show() loads by default; the close button test passes its own file instead.
const QUrl kSettingsView(QStringLiteral("qrc:/qt/qml/Tarnello/app/settings/SettingsView.qml"));
// Used twice over: as the size the scene is given, and as the size the separate sheet window must
// take by itself in closeButtonDismissesOnce().
const QSize kSheetSize(300, 400);
// These two pieces must match the console line of a lookup character for character, as lookups()
// finds and cuts lines by them. If the wording changes, no line matches and the count map comes
// back empty.
const QString kLookupPrefix = QStringLiteral("本地化调试 - 当前语言: ");
const QString kLookupKeyMark = QStringLiteral(", 正在本地化: ");

// The environment variable wins over the source tree. A variable that is set but empty counts as
// unset, since both read as an empty string.
QString testData()
{
    const QString fromEnvironment = qEnvironmentVariable("TARNELLO_TEST_DATA");
    return fromEnvironment.isEmpty() ? QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data") : fromEnvironment;
}

// Every item drawn below `root` (Loader and Repeater items have no QObject parent to find them
// by), depth first.
QList<QQuickItem *> drawnItems(QQuickItem *root)
{
    // Each child comes just before its own descendants, and `root` itself is left out. The
    // pointers are borrowed from the scene, so a list must not be kept across a rebuild.
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems()) {
        items.append(child);
        items.append(drawnItems(child));
    }
    return items;
}

// The drawn item named `objectName` below `root`, or null.
QQuickItem *find(QQuickItem *root, const QString &objectName)
{
    // Accepting null lets callers nest the search, as in find(find(root, row), child): a missing
    // row then gives null instead of a crash.
    if (!root)
        return nullptr;
    // Row children such as "title" repeat from row to row, and the first match in depth-first
    // order wins, so they have to be searched for from their row and not from the scene's root.
    for (QQuickItem *item : drawnItems(root)) {
        if (item->objectName() == objectName)
            return item;
    }
    return nullptr;
}

// Items the sheet let go of at a rebuild are deleted later; until then they still hang off the
// Loader, so let them go before looking items up by name.
void dropReleasedItems() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The rows (by objectName prefix) whose check mark shows.
QStringList checkedRows(const UiTest::Scene &scene, const QString &prefix)
{
    // Rows are listed in the order they are drawn. Callers compare with a one-element list, which
    // fails both when no row is checked and when two are.
    QStringList rows;
    for (QQuickItem *item : drawnItems(scene.root())) {
        if (!item->objectName().startsWith(prefix))
            continue;
        const QQuickItem *mark = find(item, QStringLiteral("checkmark"));
        // isVisible() also takes hidden parents into account, but opacity() is the mark's own. A
        // mark at 0.5 does not count yet, so the checks made after a tap poll with QTRY_COMPARE.
        if (mark && mark->isVisible() && mark->opacity() == 1.0)
            rows.append(item->objectName());
    }
    return rows;
}

// Scrolls the sheet with the mouse wheel until `item` is wholly in view.
void reveal(const UiTest::Scene &scene, QQuickItem *item)
{
    // Everything below is measured against this item, because its height is the part of the sheet
    // that can be seen and clicked.
    QQuickItem *scroller = find(scene.root(), QStringLiteral("settingsScroller"));
    QVERIFY(scroller && item);
    // The position is measured afresh on each round, since the last notch moved the item. Twenty
    // notches bound the loop when scrolling has no effect.
    for (int step = 0; step < 20; ++step) {
        // In the scroller's own coordinates 0 is its upper edge, so a negative top means the item
        // begins above the visible part.
        const QRectF area = item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
        // Both edges have to fit. An item taller than the scroller can never pass and ends in the
        // failure below.
        if (area.top() >= 0 && area.bottom() <= scroller->height())
            return;
        // The wheel turns over the middle of the scroller, so that the window hands the event to
        // it and not to something beside it.
        const QPointF at = scroller->mapToScene(QPointF(scroller->width() / 2, scroller->height() / 2));
        // An angle delta of 120 is one notch. An item with top -30 gets +120, which brings the
        // content down; one whose bottom is 450 in a scroller 400 high gets -120, which brings it
        // up.
        QWheelEvent wheel(at, scroller->window()->mapToGlobal(at), QPoint(),
            QPoint(0, area.top() < 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Each notch a moment after the last, as a hand turns the wheel.
        static ulong timestamp = 0;
        // The variable is static so that time goes on rising from one call to the next; starting
        // again at 200 would make a later event look older than an earlier one.
        timestamp += 200;
        wheel.setTimestamp(timestamp);
        QGuiApplication::sendEvent(scroller->window(), &wheel);
        // Lets the scroll take effect before the item is measured again.
        scene.settle(30);
    }
    QFAIL("the row never scrolled into view");
}

// How many times each key was looked up, from the lookup's console lines.
QMap<QString, int> lookups(const QStringList &lines)
{
    // A key seen for the first time starts at 0, so keys that were not looked up are absent and do
    // not appear with a zero.
    QMap<QString, int> counts;
    for (const QString &line : lines) {
        // Other console output is skipped. In a matching line the key is all that follows the
        // mark: a line ending in ", 正在本地化: settings" counts for "settings".
        if (line.startsWith(kLookupPrefix))
            ++counts[line.section(kLookupKeyMark, 1)];
    }
    return counts;
}

// A missing row or child gives an empty string, so the caller's comparison fails with a readable
// message instead of following a null pointer.
QString textOf(const UiTest::Scene &scene, const QString &row, const QString &child)
{
    const QQuickItem *text = find(find(scene.root(), row), child);
    return text ? text->property("text").toString() : QString();
}

} // namespace

class SettingsViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checkMarksFollowTheStore_data();
    void checkMarksFollowTheStore();
    void themeTapStoresTheTheme_data();
    void themeTapStoresTheTheme();
    void languageTapAnnouncesThreeTimesSheetFirst_data();
    void languageTapAnnouncesThreeTimesSheetFirst();
    void languageChangeRebuildsInTheNewLanguage_data();
    void languageChangeRebuildsInTheNewLanguage();
    void titlesReadOnTheirCards_data();
    void titlesReadOnTheirCards();
    void closeButtonDismissesOnce();
    void textsShowAsWritten();
    void scrollBarLeavesTheRowsWhole();
    void languageNamesAreDrawnInTheirOwnFace_data();
    void languageNamesAreDrawnInTheirOwnFace();

private:
    // True only when the scene loaded and both option lists were found, so a test must stop on
    // false before it uses m_scene.
    [[nodiscard]] bool show(const QUrl &source = kSettingsView);
    void tap(const QString &objectName);

    // Borrowed from SimPlatform::install(), not owned here.
    SimPlatform *m_sim = nullptr;
    std::unique_ptr<UiTest::Scene> m_scene;
    // Each tester watches a model that it does not own, which decides the order in cleanup().
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_modelTesters;
};

// Qt Test calls this before every data row, not just once per function, so each row starts from a
// new install().
void SettingsViewTest::init() { m_sim = &SimPlatform::install(); }

void SettingsViewTest::cleanup()
{
    // The testers go first because the models they watch are reached through the scene; the scene
    // goes next, and last come the items it only marked for deletion, so none is left for the next
    // row.
    m_modelTesters.clear();
    m_scene.reset();
    dropReleasedItems();
}

bool SettingsViewTest::show(const QUrl &source)
{
    (void)LanguageManager::shared();
    // Replacing the pointer here means that one test has one scene at a time.
    m_scene = std::make_unique<UiTest::Scene>(*m_sim, source, QVariantMap{}, kSheetSize);
    if (!m_scene->ready()) {
        // The caller only sees a failed QVERIFY, so the reason the QML did not load is printed
        // here.
        qWarning("%s", qPrintable(m_scene->errors()));
        return false;
    }
    // The sheet's option lists, checked by the model tester while the test runs.
    if (QObject *settings = m_scene->root()->findChild<QObject *>(QStringLiteral("settingsViewModel"))) {
        // A property that is missing or holds no model gives null and adds no tester, which the
        // count at the end turns into a failure.
        for (const char *list : {"themeOptions", "languageOptions"}) {
            auto *model = settings->property(list).value<QAbstractItemModel *>();
            if (model)
                m_modelTesters.push_back(std::make_unique<QAbstractItemModelTester>(
                    model, QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
    }
    // One tester for each of the two lists. This also holds for the scene of the close button
    // test, which must have the view model somewhere below its root.
    return m_modelTesters.size() == 2;
}

void SettingsViewTest::tap(const QString &objectName)
{
    dropReleasedItems();
    QQuickItem *row = find(m_scene->root(), objectName);
    QVERIFY2(row, qPrintable(objectName));
    // The sheet is only 400 high, so a row may lie outside the visible part, where a click would
    // not reach it.
    reveal(*m_scene, row);
    QVERIFY(UiTest::Scene::click(row));
}

void SettingsViewTest::checkMarksFollowTheStore_data()
{
    QTest::addColumn<QVariant>("storedLanguage");
    QTest::addColumn<QVariant>("storedTheme");
    QTest::addColumn<QString>("languageRow");
    QTest::addColumn<QString>("themeRow");
    // An invalid QVariant stands for a key that is never written, which is a different case from a
    // key holding an unknown text.
    QTest::newRow("nothing stored") << QVariant() << QVariant() << "languageRow-system"
                                    << "themeRow-theme.system";
    // "Dark" differs from the stored form "dark" by its capital alone, yet it is not accepted and
    // the system row stays checked.
    QTest::newRow("texts that name nothing")
        << QVariant(QStringLiteral("fr")) << QVariant(QStringLiteral("Dark")) << "languageRow-system"
        << "themeRow-theme.system";
    QTest::newRow("capitals name nothing")
        << QVariant(QStringLiteral("ZH-HANS")) << QVariant(QStringLiteral("LIGHT")) << "languageRow-system"
        << "themeRow-theme.system";
    QTest::newRow("japanese, dark") << QVariant(QStringLiteral("ja")) << QVariant(QStringLiteral("dark"))
                                    << "languageRow-ja"
                                    << "themeRow-theme.dark";
    QTest::newRow("chinese, light") << QVariant(QStringLiteral("zh-Hans"))
                                    << QVariant(QStringLiteral("light")) << "languageRow-zh-Hans"
                                    << "themeRow-theme.light";
}

void SettingsViewTest::checkMarksFollowTheStore()
{
    QFETCH(QVariant, storedLanguage);
    QFETCH(QVariant, storedTheme);
    QFETCH(QString, languageRow);
    QFETCH(QString, themeRow);
    // The store is filled before show(), so the marks tested are those of a sheet that has just
    // opened, without any tap.
    if (storedLanguage.isValid())
        m_sim->simDefaults().setObject(QStringLiteral("selectedLanguage"), storedLanguage);
    if (storedTheme.isValid())
        m_sim->simDefaults().setObject(QStringLiteral("selectedTheme"), storedTheme);
    QVERIFY(show());
    // These compare at once and do not poll: on opening, the right marks must already be fully
    // shown.
    QCOMPARE(checkedRows(*m_scene, QStringLiteral("languageRow-")), QStringList{languageRow});
    QCOMPARE(checkedRows(*m_scene, QStringLiteral("themeRow-")), QStringList{themeRow});
}

void SettingsViewTest::themeTapStoresTheTheme_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QColor>("markColor");
    QTest::newRow("system to dark") << "system"
                                    << "themeRow-theme.dark"
                                    << "dark" << QColor(0x81, 0x8C, 0xF8);
    QTest::newRow("dark to light") << "dark"
                                   << "themeRow-theme.light"
                                   << "light" << QColor(0x63, 0x66, 0xF1);
    QTest::newRow("light to system") << "light"
                                     << "themeRow-theme.system"
                                     << "system" << SystemColors::accent();
    // Tapping the row that is already checked still counts as a choice: the test expects one more
    // write here as well.
    QTest::newRow("the chosen one again") << "light"
                                          << "themeRow-theme.light"
                                          << "light" << QColor(0x63, 0x66, 0xF1);
}

void SettingsViewTest::themeTapStoresTheTheme()
{
    QFETCH(QString, stored);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    QFETCH(QColor, markColor);
    m_sim->simDefaults().setString(QStringLiteral("selectedTheme"), stored);
    QVERIFY(show());
    // Taken after the setup, as storing the starting theme is itself a write. Only the difference
    // made by the tap is compared.
    const int writes = m_sim->simDefaults().writeCount(QStringLiteral("selectedTheme"));

    tap(row);
    QCOMPARE(m_sim->simDefaults().string(QStringLiteral("selectedTheme")), expected);
    QCOMPARE(m_sim->simDefaults().writeCount(QStringLiteral("selectedTheme")), writes + 1);
    // The running theme has to follow too, not just the stored text.
    QCOMPARE(Themes::rawValue(ThemeManager::shared().currentTheme()), expected);
    QTRY_COMPARE(checkedRows(*m_scene, QStringLiteral("themeRow-")), QStringList{row});
    // The new row's mark already takes the new theme's colour.
    const QQuickItem *mark = find(find(m_scene->root(), row), QStringLiteral("checkmarkSymbol"));
    // rgb() leaves the alpha out, so just red, green and blue have to agree.
    QCOMPARE(mark->property("color").value<QColor>().rgb(), markColor.rgb());
}

void SettingsViewTest::languageTapAnnouncesThreeTimesSheetFirst_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    // `expected` is the text that gets stored and `code` the language it leads to. They differ for
    // the system row, which stores "system" but must end with the locale of "en".
    QTest::addColumn<QString>("code");
    QTest::newRow("english to japanese") << "en"
                                         << "languageRow-ja"
                                         << "ja"
                                         << "ja";
    QTest::newRow("the chosen one again") << "ja"
                                          << "languageRow-ja"
                                          << "ja"
                                          << "ja";
    // The system speaks English here: the texts stay, the check mark moves.
    QTest::newRow("system to english") << "system"
                                       << "languageRow-en"
                                       << "en"
                                       << "en";
    QTest::newRow("unknown to system") << "fr"
                                       << "languageRow-system"
                                       << "system"
                                       << "en";
    QTest::newRow("japanese to chinese") << "ja"
                                         << "languageRow-zh-Hans"
                                         << "zh-Hans"
                                         << "zh-Hans";
}

void SettingsViewTest::languageTapAnnouncesThreeTimesSheetFirst()
{
    QFETCH(QString, stored);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    QFETCH(QString, code);
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), stored);
    QVERIFY(show());
    // A snapshot taken inside the observer, at the moment of the post. Reading the manager after
    // the tap would show the final state for all three and hide their order.
    struct Post
    {
        QString stored;
        QString locale;
    };
    std::vector<Post> posts;
    // Added after show(), so posts made while the sheet loads are not counted.
    Platform::current().notificationCenter().addObserver(
        kLanguageChangedNotification, [&posts](const QVariantMap &) {
            posts.push_back({LanguageManager::shared().selectedLanguage(),
                LanguageManager::shared().currentLocale().name()});
        });
    // Must be read before the tap, since the first post is expected to carry this locale still.
    const QString localeBefore = LanguageManager::shared().currentLocale().name();
    const int writes = m_sim->simDefaults().writeCount(QStringLiteral("selectedLanguage"));

    tap(row);
    // The sheet's own post comes during the tap, with the choice stored and the old locale.
    QCOMPARE(posts.size(), 1u);
    // The new choice beside the old locale is what tells the sheet's own post from the later two.
    QCOMPARE(posts[0].stored, expected);
    QCOMPARE(posts[0].locale, localeBefore);
    // The two applies post theirs from the main queue, each with the new locale.
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(posts.size(), 3u);
    // Going through QLocale gives both sides the same form, as "ja" alone reads "ja_JP" once it is
    // a locale name.
    QCOMPARE(posts[1].locale, QLocale(code).name());
    QCOMPARE(posts[2].locale, QLocale(code).name());
    // Stored once, through the store like every other value.
    QCOMPARE(m_sim->simDefaults().string(QStringLiteral("selectedLanguage")), expected);
    QCOMPARE(m_sim->simDefaults().writeCount(QStringLiteral("selectedLanguage")), writes + 1);
    m_scene->settle(50);
    // Without this the rows of the old sheet could still be drawn below the Loader, and the same
    // name could turn up twice in the list compared next.
    dropReleasedItems();
    QTRY_COMPARE(checkedRows(*m_scene, QStringLiteral("languageRow-")), QStringList{row});
}

void SettingsViewTest::languageChangeRebuildsInTheNewLanguage_data()
{
    // Both ways must give the same result, so the sheet has to react to the change itself and not
    // merely to its own tap.
    QTest::addColumn<bool>("byTap");
    QTest::newRow("a tap on its row") << true;
    QTest::newRow("a change made elsewhere") << false;
}

void SettingsViewTest::languageChangeRebuildsInTheNewLanguage()
{
    QFETCH(bool, byTap);
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
    QVERIFY(show());
    QCOMPARE(textOf(*m_scene, QStringLiteral("themeRow-theme.dark"), QStringLiteral("title")),
        QStringLiteral("Dark"));
    // A QPointer turns null by itself when the item is destroyed, which is how the test can tell a
    // rebuild from a mere change of text.
    const QPointer<QQuickItem> oldTitle = find(m_scene->root(), QStringLiteral("settingsTitle"));
    QVERIFY(oldTitle);
    // Throws away the lookups made while the sheet opened in English, so that those of the rebuild
    // are counted alone.
    m_sim->simConsole().takeLines();

    if (byTap) {
        tap(QStringLiteral("languageRow-ja"));
    } else {
        // The change as other code would make it: store the choice, then apply it, with no part of
        // the sheet involved.
        LanguageManager::shared().setSelectedLanguage(QStringLiteral("ja"));
        LanguageManager::shared().applyLanguage();
    }
    m_scene->settle(50);
    dropReleasedItems();
    const QStringList lines = m_sim->simConsole().takeLines();

    // Made anew, each shown text looked up once in the new language, whatever the number of
    // notifications.
    QVERIFY(oldTitle.isNull());
    const QMap<QString, int> expected{
        {QStringLiteral("settings"), 1},
        {QStringLiteral("appearance"), 1},
        {QStringLiteral("language"), 1},
        {QStringLiteral("theme.system"), 1},
        {QStringLiteral("theme.light"), 1},
        {QStringLiteral("theme.dark"), 1},
    };
    // The whole maps are compared, so a key too many fails as well. A language name sent through
    // the lookup would add a seventh key.
    QCOMPARE(lookups(lines), expected);
    // The counts say nothing of the language used, so one full line is checked for the code "ja".
    QVERIFY(
        lines.contains(kLookupPrefix + QStringLiteral("ja") + kLookupKeyMark + QStringLiteral("settings")));

    // Looked up again by name, because the title found earlier no longer exists.
    QCOMPARE(find(m_scene->root(), QStringLiteral("settingsTitle"))->property("text").toString(),
        QStringLiteral("設定"));
    QCOMPARE(find(m_scene->root(), QStringLiteral("appearanceHeader"))->property("text").toString(),
        QStringLiteral("外観"));
    QCOMPARE(textOf(*m_scene, QStringLiteral("themeRow-theme.dark"), QStringLiteral("title")),
        QStringLiteral("ダーク"));
    // The language names read the same in every language.
    QCOMPARE(textOf(*m_scene, QStringLiteral("languageRow-system"), QStringLiteral("name")),
        QStringLiteral("跟随系统 / System"));
    QCOMPARE(textOf(*m_scene, QStringLiteral("languageRow-en"), QStringLiteral("name")),
        QStringLiteral("English"));
    QTRY_COMPARE(
        checkedRows(*m_scene, QStringLiteral("languageRow-")), QStringList{QStringLiteral("languageRow-ja")});
}

void SettingsViewTest::titlesReadOnTheirCards_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("darkDesktop");
    QTest::addColumn<QColor>("card");
    QTest::addColumn<QColor>("title");
    // Theme and desktop are set against each other, so a colour taken from the wrong one cannot
    // match by chance.
    QTest::newRow("light theme, dark desktop")
        << "light" << true << QColor(0xFF, 0xFF, 0xFF) << QColor(0x11, 0x18, 0x27);
    QTest::newRow("dark theme, light desktop")
        << "dark" << false << QColor(0x1E, 0x29, 0x3B) << QColor(0xF9, 0xFA, 0xFB);
    // The colours are left empty because Qt Test fills this table before the row's init() and
    // before the test turns the desktop dark.
    QTest::newRow("system theme, dark desktop") << "system" << true << QColor() << QColor();
}

void SettingsViewTest::titlesReadOnTheirCards()
{
    QFETCH(QString, theme);
    QFETCH(bool, darkDesktop);
    QFETCH(QColor, card);
    QFETCH(QColor, title);
    // Set before show(), so the sheet is built with this desktop from the start.
    m_sim->simAppearance().setDark(darkDesktop);
    m_sim->simDefaults().setString(QStringLiteral("selectedTheme"), theme);
    QVERIFY(show());
    // The cards take the theme's background, so their titles take the theme's text colour,
    // never the desktop's (white on white with the light theme on a dark desktop).
    if (theme == u"system") { // the desktop's colours, read once the desktop is dark
        card = SystemColors::controlBackground();
        title = SystemColors::label();
    }
    // One row from each list, since the theme and language rows name their text item differently:
    // "title" in one and "name" in the other.
    for (const QString &row : {QStringLiteral("themeRow-theme.dark"), QStringLiteral("languageRow-en")}) {
        const QQuickItem *rowItem = find(m_scene->root(), row);
        QVERIFY(rowItem);
        QCOMPARE(rowItem->property("color").value<QColor>().rgb(), card.rgb());
        const QString name = row.startsWith(u"theme") ? QStringLiteral("title") : QStringLiteral("name");
        QCOMPARE(
            find(find(m_scene->root(), row), name)->property("color").value<QColor>().rgb(), title.rgb());
    }
}

void SettingsViewTest::closeButtonDismissesOnce()
{
    QVERIFY(
        show(QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/app/settings/SheetScene.qml"))));
    // The sheet is a window and not an item, so find() cannot reach it and the QObject tree is
    // searched instead.
    auto *sheet = m_scene->root()->findChild<QQuickWindow *>(QStringLiteral("settingsSheet"));
    QVERIFY(sheet);
    m_scene->root()->setProperty("showSettings", true);
    QTRY_VERIFY(sheet->isExposed());
    QCOMPARE(sheet->size(), kSheetSize); // the content's own size

    // The window has an item tree of its own, so the search starts at its content item and not at
    // the scene's root.
    QVERIFY(UiTest::Scene::click(find(sheet->contentItem(), QStringLiteral("settingsClose"))));
    QTRY_VERIFY(!sheet->isVisible());
    // Leaves time for a second close or dismissal to arrive, which the exact counts below would
    // then show.
    m_scene->settle(50);
    QCOMPARE(m_scene->root()->property("closeRequests").toInt(), 1);
    QCOMPARE(m_scene->root()->property("dismissals").toInt(), 1);
    QCOMPARE(m_scene->root()->property("showSettings").toBool(), false);
}

void SettingsViewTest::textsShowAsWritten()
{
    // Must come before show(), so that the sheet finds the texts with markup when it looks them
    // up.
    m_sim->resources().setRoot(testData() + QStringLiteral("/settings/markup"));
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
    QVERIFY(show());
    // Markup in a text is shown as written, never as formatting.
    const QString title = QStringLiteral("<b>Set</b> &amp;");
    const QString light = QStringLiteral("<i>Light</i>");
    QQuickItem *titleItem = find(m_scene->root(), QStringLiteral("settingsTitle"));
    QObject *lightItem
        = find(find(m_scene->root(), QStringLiteral("themeRow-theme.light")), QStringLiteral("title"));
    QVERIFY(titleItem && lightItem);
    // The cast gives both entries one type, without which the braced list could not be deduced.
    for (QObject *item : {static_cast<QObject *>(titleItem), lightItem}) {
        const QString text = item->property("text").toString();
        QVERIFY2(text == title || text == light, qPrintable(text));
        // The width of the raw characters, tags included. Shown as formatting, "<i>Light</i>"
        // would be laid out as five letters and come out much narrower.
        const qreal written = QFontMetricsF(item->property("font").value<QFont>()).horizontalAdvance(text);
        // One unit of slack allows for rounding between the two ways of measuring.
        QVERIFY2(item->property("contentWidth").toReal() >= written - 1, qPrintable(text));
    }
}

void SettingsViewTest::scrollBarLeavesTheRowsWhole()
{
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
    QVERIFY(show());
    // Three themes and four languages are taller than the sheet: the sections scroll.
    QQuickItem *bar = nullptr;
    for (QQuickItem *item : drawnItems(m_scene->root()))
        if (item->objectName() == u"settingsScrollBar")
            bar = item;
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->width() > 0);
    const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
    int rows = 0;
    for (QQuickItem *item : drawnItems(m_scene->root())) {
        const QString name = item->objectName();
        if (!name.startsWith(u"themeRow-") && !name.startsWith(u"languageRow-"))
            continue;
        ++rows;
        const qreal right = item->mapToScene(QPointF(item->width(), 0)).x();
        QVERIFY2(right <= barLeft, qPrintable(name + u' ' + QString::number(right)));
    }
    QCOMPARE(rows, 7);
}

void SettingsViewTest::languageNamesAreDrawnInTheirOwnFace_data()
{
    QTest::addColumn<QString>("interfaceLanguage");
    QTest::newRow("Japanese") << QStringLiteral("ja");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Chinese") << QStringLiteral("zh-Hans");
}

// The fixed language names keep the face of the language they are written in, whatever the
// interface language; the looked-up texts take the interface language's.
void SettingsViewTest::languageNamesAreDrawnInTheirOwnFace()
{
    QFETCH(QString, interfaceLanguage);
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), interfaceLanguage);
    QVERIFY(show());
    const auto face = [this](const QString &row) {
        const QQuickItem *name = find(find(m_scene->root(), row), QStringLiteral("name"));
        return name ? QFontInfo(name->property("font").value<QFont>()).family() : QString();
    };
    QCOMPARE(face(QStringLiteral("languageRow-system")), QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(face(QStringLiteral("languageRow-zh-Hans")), QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(face(QStringLiteral("languageRow-en")), QStringLiteral("Noto Sans"));
    QCOMPARE(face(QStringLiteral("languageRow-ja")), QStringLiteral("Noto Sans CJK JP"));
    const QString interfaceFace = interfaceLanguage == u"ja" ? QStringLiteral("Noto Sans CJK JP")
        : interfaceLanguage == u"en"                         ? QStringLiteral("Noto Sans")
                                                             : QStringLiteral("Noto Sans CJK SC");
    const QQuickItem *title = find(m_scene->root(), QStringLiteral("settingsTitle"));
    QVERIFY(title);
    QCOMPARE(QFontInfo(title->property("font").value<QFont>()).family(), interfaceFace);
}

// This variant sets up a GUI application, which the windows and font metrics used here need.
QTEST_MAIN(SettingsViewTest)
#include "settingsviewtest.moc"
