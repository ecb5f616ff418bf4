// The introduction in a real window under the test X server: its pages, clicked through as a
// user would, the flag it stores, what it opens, and how it rebuilds at a language change.

#include "uitest.h"

#include "app/onboarding/onboardingmodel.h"
#include "kit/symbols.h"
#include "language/languagemanager.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/notificationcenter.h"
#include "platform/resources.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/systemcolors.h"
#include "theme/thememanager.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QUrl kRootScene
    = QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/app/onboarding/OnboardingRoot.qml"));

// The simulated platform with the real defaults store on a file, to see what reaches the disk.
class PlistSimPlatform : public SimPlatform
{
public:
    explicit PlistSimPlatform(const QString &path)
    {
        m_userDefaults = std::make_unique<PlistUserDefaults>(path, *m_console);
    }
};

// How many times the lookup was asked for `key` (it writes a line per lookup that names it).
int lookups(const SimPlatform &sim, const QString &key)
{
    int count = 0;
    for (const QString &line : sim.simConsole().lines())
        count += line.startsWith(u"本地化调试 - 当前语言: "_s) && line.endsWith(u", 正在本地化: "_s + key)
            ? 1
            : 0;
    return count;
}

} // namespace

class OnboardingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagesTakeTheThemeWhenMade_data();
    void pagesTakeTheThemeWhenMade();
    void skipShowsOnlyOnTheFirstPage();
    void getStartedOnTheLastPageStoresTheFlag();
    void accessibilityButtonOpensTheHelpOnly();
    void symbolPagesShowTheirSymbolBothWays();
    void iconStartsOverWhenItsPageIsShownAgain_data();
    void iconStartsOverWhenItsPageIsShownAgain();
    void rebuildsOnceAfterItAppears();
    void textsArePlain_data();
    void textsArePlain();
    void flagReachesTheDiskWithoutAnExplicitWrite();

private:
    // Loads the root scene (after the language manager's own first announcement has passed).
    std::unique_ptr<UiTest::Scene> show();
    [[nodiscard]] QQuickItem *item(const QString &name) const
    {
        return UiTest::findItem(m_scene->root(), name);
    }
    [[nodiscard]] QQuickItem *view() const { return item(u"onboarding"_s); }
    [[nodiscard]] int currentPage() const { return view()->property("currentPage").toInt(); }
    // Clicks `objectName` and lets the page animation finish.
    bool click(const QString &objectName);
    [[nodiscard]] bool shows(const QString &objectName) const
    {
        QQuickItem *found = item(objectName);
        return found && found->isVisible();
    }
    [[nodiscard]] std::optional<bool> storedFlag() const
    {
        return Platform::current().userDefaults().boolean(kAppHasLaunchedBeforeDefaultsKey);
    }

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<UiTest::Scene> m_scene;
};

void OnboardingTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
}

void OnboardingTest::cleanup() { m_scene.reset(); }

std::unique_ptr<UiTest::Scene> OnboardingTest::show()
{
    (void)LanguageManager::shared();
    m_sim->simQueue().runUntilIdle();
    auto scene = std::make_unique<UiTest::Scene>(*m_sim, kRootScene, QVariantMap{}, QSize(520, 480));
    // Past the fade of the rebuild right after it appears.
    scene->settle(450);
    return scene;
}

bool OnboardingTest::click(const QString &objectName)
{
    const bool clicked = UiTest::Scene::click(item(objectName));
    m_scene->settle(450);
    return clicked;
}

void OnboardingTest::pagesTakeTheThemeWhenMade_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("welcome");
    QTest::addColumn<QColor>("getStarted");
    // The simulated desktop's accent colour and its standard green.
    // Under system, the desktop's accent colour and its standard green (left invalid here: the
    // platform that knows them is installed per case).
    QTest::newRow("system") << Theme::system << QColor() << QColor();
    QTest::newRow("light") << Theme::light << QColor(u"#8B5CF6"_s) << QColor(u"#10B981"_s);
    QTest::newRow("dark") << Theme::dark << QColor(u"#A78BFA"_s) << QColor(u"#34D399"_s);
}

void OnboardingTest::pagesTakeTheThemeWhenMade()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, welcome);
    QFETCH(QColor, getStarted);
    if (!welcome.isValid()) {
        m_sim->simAppearance().setAccentColor(QColor(u"#FF2D55"_s));
        welcome = QColor(u"#FF2D55"_s);
        getStarted = SystemColors::green();
    }
    ThemeManager::shared().setCurrentTheme(theme);
    const QList<OnboardingPage> pages = OnboardingModel::makePages();
    QCOMPARE(pages.size(), 6);
    QCOMPARE(pages[0].color, welcome);
    QCOMPARE(pages[5].color, getStarted);
    const QList<QColor> fixed{
        QColor(u"#8B5CF6"_s), QColor(u"#F59E0B"_s), QColor(u"#3B82F6"_s), QColor(u"#6366F1"_s)};
    QCOMPARE((QList<QColor>{pages[1].color, pages[2].color, pages[3].color, pages[4].color}), fixed);
    // The symbols the pages without an icon draw are ones the icon font has.
    for (const int index : {0, 3, 5})
        QVERIFY2(!Symbols::glyph(pages[index].imageName).isEmpty(), qPrintable(pages[index].imageName));
}

void OnboardingTest::skipShowsOnlyOnTheFirstPage()
{
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    QCOMPARE(currentPage(), 0);
    QTRY_VERIFY(shows(u"onboardingSkip"_s));
    QTRY_VERIFY(!shows(u"onboardingPrevious"_s));
    QTRY_VERIFY(shows(u"onboardingNext"_s));
    QTRY_VERIFY(!shows(u"onboardingGetStarted"_s));

    QVERIFY(click(u"onboardingNext"_s));
    QCOMPARE(currentPage(), 1);
    QTRY_VERIFY(!shows(u"onboardingSkip"_s));
    QTRY_VERIFY(shows(u"onboardingPrevious"_s));

    QVERIFY(click(u"onboardingPrevious"_s));
    QCOMPARE(currentPage(), 0);
    QTRY_VERIFY(shows(u"onboardingSkip"_s));
    QTRY_VERIFY(!shows(u"onboardingPrevious"_s));
    QVERIFY(!storedFlag());

    QVERIFY(click(u"onboardingSkip"_s));
    QCOMPARE(storedFlag(), true);
    QCOMPARE(m_scene->root()->property("isFirstLaunch").toBool(), false);
    QCOMPARE(currentPage(), 0);
}

void OnboardingTest::getStartedOnTheLastPageStoresTheFlag()
{
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    for (int page = 1; page <= 5; ++page) {
        QVERIFY(click(u"onboardingNext"_s));
        QCOMPARE(currentPage(), page);
    }
    QTRY_VERIFY(!shows(u"onboardingNext"_s));
    QTRY_VERIFY(shows(u"onboardingGetStarted"_s));
    QCOMPARE(item(u"onboardingGetStarted"_s)->property("text").toString(), u"Get Started"_s);
    QCOMPARE(item(u"onboardingGetStarted"_s)->property("symbol").toString(), QString());
    QVERIFY(!storedFlag());
    QCOMPARE(m_scene->root()->property("isFirstLaunch").toBool(), true);

    QVERIFY(click(u"onboardingGetStarted"_s));
    QCOMPARE(storedFlag(), true);
    QCOMPARE(m_scene->root()->property("isFirstLaunch").toBool(), false);
    QCOMPARE(currentPage(), 5);
}

void OnboardingTest::accessibilityButtonOpensTheHelpOnly()
{
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    QVERIFY(click(u"onboardingNext"_s));
    QTRY_VERIFY(!shows(u"onboardingAccessibilityButton"_s));
    QVERIFY(click(u"onboardingNext"_s));
    QCOMPARE(currentPage(), 2);
    QTRY_VERIFY(shows(u"onboardingAccessibilityButton"_s));

    QVERIFY(click(u"onboardingAccessibilityButton"_s));
    QCOMPARE(m_sim->simWorkspace().permissionSettingsOpened(), 1);
    QCOMPARE(currentPage(), 2);
    QVERIFY(!storedFlag());
    QCOMPARE(m_scene->root()->property("isFirstLaunch").toBool(), true);

    QVERIFY(click(u"onboardingNext"_s));
    QTRY_VERIFY(!shows(u"onboardingAccessibilityButton"_s));
}

void OnboardingTest::symbolPagesShowTheirSymbolBothWays()
{
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    const QList<OnboardingPage> pages = OnboardingModel::makePages();
    // Every page on the way to the last and back, in one view: the symbol of a page without an
    // icon of its own is drawn whatever page came before it.
    QList<int> walk{0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0};
    for (qsizetype step = 0; step < walk.size(); ++step) {
        const int page = walk[step];
        if (step > 0)
            QVERIFY(click(page > walk[step - 1] ? u"onboardingNext"_s : u"onboardingPrevious"_s));
        QCOMPARE(currentPage(), page);
        if (pages[page].imageName.isEmpty())
            continue;
        QQuickItem *symbol = item(u"onboardingSymbol"_s);
        QVERIFY(symbol);
        QCOMPARE(symbol->property("name").toString(), pages[page].imageName);
        QTRY_VERIFY(symbol->isVisible() && symbol->opacity() == 1.0);
    }
}

void OnboardingTest::iconStartsOverWhenItsPageIsShownAgain_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("icon");
    // A layer of the icon that its animation moves, the property it moves and its resting value.
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<double>("rest");
    QTest::addColumn<double>("range");
    QTest::addColumn<bool>("byLanguage");
    const auto rows = [](const char *how, bool byLanguage) {
        const QByteArray suffix = QByteArray(", ").append(how);
        QTest::newRow(QByteArray("privacy").append(suffix).constData())
            << 1 << u"privacyIcon"_s << u"privacyRing0"_s << QByteArray("scale") << 0.9 << 0.1 << byLanguage;
        QTest::newRow(QByteArray("accessibility gear").append(suffix).constData())
            << 2 << u"accessibilityIcon"_s << u"accessibilityGearOrbit"_s << QByteArray("rotation") << 0.0
            << 360.0 << byLanguage;
        QTest::newRow(QByteArray("accessibility ring").append(suffix).constData())
            << 2 << u"accessibilityIcon"_s << u"accessibilityRing"_s << QByteArray("scale") << 1.0 << 0.1
            << byLanguage;
        QTest::newRow(QByteArray("bluetooth bolt").append(suffix).constData())
            << 4 << u"bluetoothKeyboardIcon"_s << u"bluetoothBoltSwing"_s << QByteArray("rotation") << -10.0
            << 20.0 << byLanguage;
        QTest::newRow(QByteArray("bluetooth rings").append(suffix).constData())
            << 4 << u"bluetoothKeyboardIcon"_s << u"bluetoothRings"_s << QByteArray("opacity") << 0.5 << 0.5
            << byLanguage;
    };
    rows("language change", true);
    rows("page shown again", false);
}

void OnboardingTest::iconStartsOverWhenItsPageIsShownAgain()
{
    QFETCH(int, page);
    QFETCH(QString, icon);
    QFETCH(QString, layer);
    QFETCH(QByteArray, property);
    QFETCH(double, rest);
    QFETCH(double, range);
    QFETCH(bool, byLanguage);
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    while (currentPage() < page)
        QVERIFY(click(u"onboardingNext"_s));
    const auto value = [&] { return item(layer)->property(property).toDouble(); };
    // Near its resting value: within 2 % of its way (a click lets a frame or two pass).
    const auto resting = [&] { return qAbs(value() - rest) <= 0.02 * range; };
    const QPointer<QQuickItem> before = item(icon);
    QVERIFY(before);
    QTRY_VERIFY(!resting());

    if (byLanguage) {
        m_sim->simDefaults().setString(u"selectedLanguage"_s, u"ja"_s);
        LanguageManager::shared().applyLanguage();
        // Only the queued announcement, no frame yet: the new icon is seen as it is made.
        m_sim->simQueue().runUntilIdle();
    } else {
        QVERIFY(UiTest::Scene::click(item(u"onboardingNext"_s)));
        m_scene->settle(450);
        QVERIFY(!item(icon));
        QVERIFY(UiTest::Scene::click(item(u"onboardingPrevious"_s)));
    }
    QQuickItem *after = item(icon);
    QVERIFY(after);
    QVERIFY(after != before.data());
    QCOMPARE(currentPage(), page);
    QVERIFY(after->property("isAnimating").toBool());
    QVERIFY2(resting(), qPrintable(QString::number(value())));
    QTRY_VERIFY(!resting());
    if (byLanguage) {
        const QString title = item(u"onboardingTitle"_s)->property("text").toString();
        QCOMPARE(title, LanguageManager::localizedString(OnboardingModel::makePages()[page].title));
        QVERIFY(title != OnboardingModel::makePages()[page].title);
    }
}

void OnboardingTest::rebuildsOnceAfterItAppears()
{
    // The language manager announces itself once when it is made; only later posts count here.
    (void)LanguageManager::shared();
    m_sim->simQueue().runUntilIdle();
    QSignalSpy posted(&Platform::current().notificationCenter(), &NotificationCenter::posted);
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    m_scene->settle(300);
    QStringList languageChanges;
    for (const QList<QVariant> &args : posted)
        if (args.at(0).toString() == kLanguageChangedNotification)
            languageChanges.append(args.at(0).toString());
    // Coming on screen applies the language once, which rebuilds the content once: the title
    // is looked up when the view is made and once more in the rebuilt content, and no more.
    QCOMPARE(languageChanges.size(), 1);
    QCOMPARE(lookups(*m_sim, u"onboarding.welcome.title"_s), 2);
    QCOMPARE(currentPage(), 0);

    // Each later announcement, whoever posts it, rebuilds it once more.
    Platform::current().notificationCenter().post(kLanguageChangedNotification);
    m_scene->settle(100);
    QCOMPARE(lookups(*m_sim, u"onboarding.welcome.title"_s), 3);
}

void OnboardingTest::textsArePlain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << u"onboardingTitle"_s << u"<b>Tarnello</b> &amp; <i>you</i>"_s;
    QTest::newRow("page text") << u"onboardingDescription"_s
                               << u"<font color=\"red\">Press</font> <u>any</u> key"_s;
}

void OnboardingTest::textsArePlain()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    m_sim->resources().setRoot(qEnvironmentVariable("TARNELLO_TEST_DATA") + u"/onboarding/markup"_s);
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    QQuickItem *shown = item(name);
    QVERIFY(shown);
    QCOMPARE(shown->property("text").toString(), text);
    // Drawn as written, tags and all: as wide as the whole text on one line.
    const QFontMetricsF metrics(shown->property("font").value<QFont>());
    QCOMPARE(qRound(shown->property("contentWidth").toDouble()), qRound(metrics.horizontalAdvance(text)));
}

void OnboardingTest::flagReachesTheDiskWithoutAnExplicitWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"defaults.plist"_s);
    auto platform = std::make_unique<PlistSimPlatform>(path);
    m_sim = platform.get();
    Platform::install(std::move(platform));
    Platform::current().userDefaults().setString(u"selectedLanguage"_s, u"en"_s);
    m_scene = show();
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    QVERIFY(click(u"onboardingSkip"_s));

    // Another reader of the file sees it while the program still runs: no synchronize, no exit.
    SimConsole console;
    QTRY_COMPARE(
        PlistUserDefaults(path, console).boolean(kAppHasLaunchedBeforeDefaultsKey), std::optional(true));
}

QTEST_MAIN(OnboardingTest)
#include "onboardingtest.moc"
