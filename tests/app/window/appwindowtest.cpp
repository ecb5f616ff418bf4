// The program's one window on the simulated platform: the stored flags choose the first screen,
// the first-launch screens hand over to the main view, which alone brings the engine and the
// devices up; the main view's header switches monitoring and shows the keyboard's connection.

#include "uitest.h"

#include "../../devices/devicetestsupport.h"

#include "app/window/mainwindowmodel.h"
#include "app/window/tarnelloapp.h"
#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardviewmodel.h"
#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simuserdefaults.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

const QUrl kAppWindow(u"qrc:/qt/qml/Tarnello/app/window/AppWindow.qml"_s);

// The title the window manager reads for `window`: its _NET_WM_NAME on the X server.
QString titleOnTheServer(QWindow *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return u"(no X11 window)"_s;
    xcb_connection_t *connection = x11->connection();
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, xcb_window_t(window->winId()), atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return u"(no reply)"_s;
    const QString title = QString::fromUtf8(
        static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return title;
}

// The program's window, as main() makes it, on the simulated platform.
class AppUnderTest
{
public:
    explicit AppUnderTest(SimPlatform &sim)
        : m_sim(sim)
    {
        m_app = std::make_unique<TarnelloApp>();
        // As the program does: the window is made after the language's first change notice.
        m_sim.simQueue().runUntilIdle();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(u"qrc:/qt/qml"_s);
        m_engine->setInitialProperties({{u"app"_s, QVariant::fromValue(m_app.get())}});
        m_engine->load(kAppWindow);
        if (!m_engine->rootObjects().isEmpty())
            m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        if (m_window)
            m_exposed = QTest::qWaitForWindowExposed(m_window);
        settle(100);
    }
    ~AppUnderTest()
    {
        m_engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    [[nodiscard]] bool ready() const { return m_window && m_exposed; }
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] TarnelloApp &app() const { return *m_app; }
    [[nodiscard]] QQuickItem *item(const QString &name) const
    {
        return m_window ? UiTest::findDrawn(m_window->contentItem(), name) : nullptr;
    }
    // The screen of the root switch that is shown, fully faded in.
    [[nodiscard]] QString shownScreen() const
    {
        for (const QString &name : {u"languagePickerScreen"_s, u"onboardingScreen"_s, u"mainScreen"_s}) {
            QQuickItem *screen = item(name);
            if (screen && screen->property("shown").toBool())
                return name;
        }
        return {};
    }
    [[nodiscard]] MainWindowModel *mainModel() const
    {
        QQuickItem *view = item(u"mainView"_s);
        return view ? view->property("model").value<MainWindowModel *>() : nullptr;
    }
    void settle(int ms) const { UiTest::settle(m_sim, ms); }

private:
    SimPlatform &m_sim;
    std::unique_ptr<TarnelloApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    bool m_exposed = false;
};

} // namespace

class AppWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TarnelloApp::nameApplication(); }
    void init()
    {
        m_sim = &SimPlatform::install();
        m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
    }
    void cleanup() { m_window.reset(); }

    void storedFlagsChooseTheFirstScreen_data();
    void storedFlagsChooseTheFirstScreen();
    void firstLaunchScreensHandOverToTheMainView();
    void statusPillSwitchesMonitoring();
    void connectionBadgeFollowsTheSelectedKeyboard();
    void newCommandOpensTheShortcutSheetOnce();
    void newCommandWithTheSheetShown();
    void emptyStateOpensTheListNotTheAddForm();
    void rowsAreTheStoredShortcuts();
    void editFromARowShowsTheSheet();
    void languageChangeKeepsTheSheetAndRebuildsOnce();
    void statisticsCardFollowsItsSwitch();
    void titleBarsNameTheProgramAndEachSheet_data();
    void titleBarsNameTheProgramAndEachSheet();

private:
    bool show()
    {
        m_window = std::make_unique<AppUnderTest>(*m_sim);
        return m_window->ready();
    }
    // Ctrl+N on the window. A shortcut answers in the window that has the focus, and another
    // test's window on the shared X server may take it: the window asks for it back first.
    void pressNewCommand()
    {
        m_window->window()->requestActivate();
        (void)QTest::qWaitFor([this] { return m_window->window()->isActive(); }, 1000);
        QTest::keyClick(m_window->window(), Qt::Key_N, Qt::ControlModifier);
    }
    void storeShortcuts(int count)
    {
        QList<Shortcut> list;
        for (int i = 0; i < count; ++i) {
            Shortcut s;
            s.id = QStringLiteral("6A0F2C11-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            s.keys = {u"Command"_s, u"Shift"_s, QString(QChar(u'A' + i % 26))};
            s.action = i % 2 ? ShortcutAction::openWebsite(u"https://example.org/"_s + QString::number(i))
                             : ShortcutAction::systemAction(SystemActionType::lockScreen);
            list.append(s);
        }
        m_sim->simDefaults().setData(kShortcutsDefaultsKey, ShortcutJson::encode(list));
    }
    [[nodiscard]] QWindow *sheet(const QString &name) const
    {
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window->objectName() == name)
                return window;
        }
        return nullptr;
    }
    void storeFlags(bool selectedLanguage, bool launchedBefore)
    {
        m_sim->simDefaults().setBool(u"hasSelectedLanguage"_s, selectedLanguage);
        m_sim->simDefaults().setBool(u"appHasLaunchedBefore"_s, launchedBefore);
    }
    void save(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TARNELLO_WINDOW_SHOTS");
        if (!dir.isEmpty())
            m_window->window()->grabWindow().save(dir + u'/' + name + u".png"_s);
    }

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<AppUnderTest> m_window;
};

void AppWindowTest::storedFlagsChooseTheFirstScreen_data()
{
    QTest::addColumn<QVariant>("selectedLanguage");
    QTest::addColumn<QVariant>("launchedBefore");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("line");
    QTest::newRow("nothing stored") << QVariant() << QVariant() << u"languagePickerScreen"_s
                                    << u"启动状态：首次启动 = true, 已选择语言 = false"_s;
    QTest::newRow("language chosen") << QVariant(true) << QVariant(false) << u"onboardingScreen"_s
                                     << u"启动状态：首次启动 = true, 已选择语言 = true"_s;
    QTest::newRow("onboarded, no language") << QVariant(false) << QVariant(true) << u"languagePickerScreen"_s
                                            << u"启动状态：首次启动 = false, 已选择语言 = false"_s;
    QTest::newRow("both") << QVariant(true) << QVariant(true) << u"mainScreen"_s
                          << u"启动状态：首次启动 = false, 已选择语言 = true"_s;
}

void AppWindowTest::storedFlagsChooseTheFirstScreen()
{
    QFETCH(QVariant, selectedLanguage);
    QFETCH(QVariant, launchedBefore);
    QFETCH(QString, screen);
    QFETCH(QString, line);
    if (selectedLanguage.isValid())
        m_sim->simDefaults().setObject(u"hasSelectedLanguage"_s, selectedLanguage);
    if (launchedBefore.isValid())
        m_sim->simDefaults().setObject(u"appHasLaunchedBefore"_s, launchedBefore);
    QVERIFY(show());
    QCOMPARE(m_window->shownScreen(), screen);
    QVERIFY2(m_sim->simConsole().lines().contains(line), qPrintable(m_sim->simConsole().lines().join(u'\n')));
    // The engine and the devices come up with the main view, not before.
    QCOMPARE(m_window->mainModel() != nullptr, screen == u"mainScreen"_s);
    save(u"start-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
}

void AppWindowTest::firstLaunchScreensHandOverToTheMainView()
{
    QVERIFY(show());
    QCOMPARE(m_window->shownScreen(), u"languagePickerScreen"_s);
    // The picker confirms a language: the onboarding fades in.
    m_window->app().setHasSelectedLanguage(true);
    QCOMPARE(m_window->shownScreen(), u"onboardingScreen"_s);
    QVERIFY(m_window->item(u"languagePickerScreen"_s)->opacity() > 0.0);
    QTRY_COMPARE(m_window->item(u"languagePickerScreen"_s)->opacity(), 0.0);
    QVERIFY(!m_window->mainModel());
    // The onboarding ends: the main view fades in and makes the view models.
    m_window->app().setIsFirstLaunch(false);
    QTRY_COMPARE(m_window->item(u"mainScreen"_s)->opacity(), 1.0);
    QVERIFY(m_window->mainModel());
    QTRY_VERIFY(!m_window->item(u"onboardingScreen"_s)->property("live").toBool());
}

void AppWindowTest::statusPillSwitchesMonitoring()
{
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    QQuickItem *text = m_window->item(u"statusText"_s);
    QQuickItem *circle = m_window->item(u"statusCircle"_s);
    QVERIFY(text && circle);
    QVERIFY(model->keyboardViewModel()->isEnabled());
    QCOMPARE(text->property("text").toString(), LanguageManager::localizedString(u"status.running"_s));
    QCOMPARE(circle->opacity(), 1.0);
    save(u"main-running"_s);

    QVERIFY(UiTest::Scene::click(m_window->item(u"statusPill"_s)));
    m_window->settle(50);
    QVERIFY(!model->keyboardViewModel()->isEnabled());
    QCOMPARE(text->property("text").toString(), LanguageManager::localizedString(u"status.stopped"_s));
    QCOMPARE(circle->opacity(), 0.7);

    QVERIFY(UiTest::Scene::click(m_window->item(u"statusPill"_s)));
    m_window->settle(50);
    QVERIFY(model->keyboardViewModel()->isEnabled());
    QCOMPARE(text->property("text").toString(), LanguageManager::localizedString(u"status.running"_s));
}

void AppWindowTest::connectionBadgeFollowsTheSelectedKeyboard()
{
    storeFlags(true, true);
    {
        QVERIFY(show());
        // No keyboard selected: no badge.
        QVERIFY(!m_window->item(u"connectionBadge"_s)->isVisible());
        m_window.reset();
    }
    // The stored keyboard, restored once the first device list has it: connected, its circle
    // full, in the state's colour.
    m_sim->simDefaults().setString(kSelectedKeyboardDeviceIdDefaultsKey, u"hid_k1"_s);
    m_sim->simHid().addDevice(
        DeviceTest::keyboard(u"Travel Keys"_s, u"Bluetooth"_s, {{u"SerialNumber"_s, u"k1"_s}}));
    HIDDeviceManager::shared().startScan();
    QVERIFY(show());
    QQuickItem *badge = m_window->item(u"connectionBadge"_s);
    QQuickItem *circle = m_window->item(u"connectionCircle"_s);
    QQuickItem *text = m_window->item(u"connectionText"_s);
    QVERIFY(badge && circle && text);
    using State = KeyboardViewModel::ConnectionState;
    QVERIFY(!badge->isVisible());
    DeviceTest::advance(*m_sim, 10.2);
    QVERIFY(badge->isVisible());
    QCOMPARE(text->property("text").toString(), KeyboardViewModel::localizedName(State::connected));
    QCOMPARE(circle->opacity(), 1.0);
    QCOMPARE(circle->property("color").value<QColor>(), KeyboardViewModel::color(State::connected));
    save(u"main-connected"_s);
}

void AppWindowTest::newCommandOpensTheShortcutSheetOnce()
{
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    pressNewCommand();
    m_window->settle(50);
    QVERIFY(model->showShortcutView());
    QVERIFY(model->showAddShortcutDirectly());
    // Dismissed before the add form's delay ran out: no raised flag stays behind.
    model->shortcutSheetAppeared();
    model->shortcutSheetDismissed();
    m_sim->simQueue().advance(1.0);
    m_sim->simQueue().runUntilIdle();
    QVERIFY(!model->shortcutViewModel()->isAddingShortcut());
    QVERIFY(!model->showAddShortcutDirectly());
}

void AppWindowTest::newCommandWithTheSheetShown()
{
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    // Closed: the sheet opens with the list, and the add form 0.3 s after it came on screen.
    pressNewCommand();
    QTRY_VERIFY(sheet(u"shortcutSheet"_s) && sheet(u"shortcutSheet"_s)->isVisible());
    m_window->settle(50);
    QVERIFY(!model->shortcutViewModel()->isAddingShortcut());
    m_sim->simQueue().advance(MainWindowModel::kAddFormDelay + 0.01);
    m_window->settle(50);
    QVERIFY(model->shortcutViewModel()->isAddingShortcut());
    // Open: the add form at once.
    model->shortcutViewModel()->setIsAddingShortcut(false);
    Platform::current().notificationCenter().post(u"NewShortcutRequested"_s);
    QVERIFY(model->shortcutViewModel()->isAddingShortcut());
    // With an edit form shown it changes nothing.
    model->shortcutViewModel()->setIsAddingShortcut(false);
    model->shortcutViewModel()->setIsEditingShortcut(true);
    Platform::current().notificationCenter().post(u"NewShortcutRequested"_s);
    m_window->settle(50);
    QVERIFY(!model->shortcutViewModel()->isAddingShortcut());
}

void AppWindowTest::emptyStateOpensTheListNotTheAddForm()
{
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QQuickItem *empty = m_window->item(u"mainEmptyState"_s);
    QVERIFY(model && empty && empty->isVisible());
    save(u"main-empty"_s);
    QVERIFY(UiTest::Scene::click(empty));
    QTRY_VERIFY(sheet(u"shortcutSheet"_s) && sheet(u"shortcutSheet"_s)->isVisible());
    m_sim->simQueue().advance(1.0);
    m_window->settle(50);
    QVERIFY(!model->shortcutViewModel()->isAddingShortcut());
    QVERIFY(!model->showAddShortcutDirectly());
}

void AppWindowTest::rowsAreTheStoredShortcuts()
{
    storeFlags(true, true);
    storeShortcuts(5);
    QVERIFY(show());
    QQuickItem *count = m_window->item(u"shortcutCount"_s);
    QVERIFY(count);
    QCOMPARE(count->property("text").toString(), u"5"_s);
    QVERIFY(!m_window->item(u"mainEmptyState"_s));
    save(u"main-five"_s);
    // The delete button of a row: the list and the count follow.
    QQuickItem *row = m_window->item(u"deleteButton"_s);
    QVERIFY(row);
    QTest::mouseMove(
        m_window->window(), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    m_window->settle(300);
    QVERIFY(UiTest::Scene::click(row));
    QTRY_COMPARE(count->property("text").toString(), u"4"_s);
    QCOMPARE(ShortcutService::shared().shortcuts().size(), 4);
}

void AppWindowTest::editFromARowShowsTheSheet()
{
    storeFlags(true, true);
    storeShortcuts(2);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    model->shortcutViewModel()->startEditing(ShortcutService::shared().shortcuts().first().id);
    m_sim->simQueue().runUntilIdle();
    QTRY_VERIFY(model->shortcutViewModel()->isEditingShortcut());
    // The edit form belongs to the shortcut sheet: the main window opens it.
    QVERIFY(model->showShortcutView());
    QTRY_VERIFY(sheet(u"shortcutSheet"_s) && sheet(u"shortcutSheet"_s)->isVisible());
}

void AppWindowTest::languageChangeKeepsTheSheetAndRebuildsOnce()
{
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    model->setShowSettings(true);
    QTRY_VERIFY(sheet(u"settingsSheet"_s) && sheet(u"settingsSheet"_s)->isVisible());
    QPointer<QQuickItem> before = m_window->item(u"mainContent"_s);
    QVERIFY(before);
    const auto refreshes = [this] { return m_sim->simConsole().lines().count(u"手动刷新设备列表"_s); };
    const qsizetype appeared = refreshes();
    const bool flag = model->needsRefresh();
    LanguageManager::shared().setSelectedLanguage(u"ja"_s);
    LanguageManager::shared().applyLanguage();
    m_window->settle(100);
    QCOMPARE(model->needsRefresh(), !flag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(sheet(u"settingsSheet"_s)->isVisible());
    QVERIFY(model->showSettings());
    QVERIFY(!before);
    QQuickItem *title = m_window->item(u"mainTitle"_s);
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), LanguageManager::localizedString(u"keyboard.title"_s));
    // The appear action ran once, at the start.
    QCOMPARE(refreshes(), appeared);
}

// The statistics card is there while its switch in the dashboard is on, and the switch's state
// is stored.
void AppWindowTest::statisticsCardFollowsItsSwitch()
{
    storeFlags(true, true);
    m_sim->simDefaults().setBool(u"showShortcutStats"_s, true);
    QVERIFY(show());
    QTRY_VERIFY(m_window->item(u"statsCard"_s));

    QVERIFY(UiTest::Scene::click(m_window->item(u"shortcutStatsToggle"_s)));
    QTRY_VERIFY(!m_window->item(u"statsCard"_s));
    QCOMPARE(m_sim->simDefaults().boolean(u"showShortcutStats"_s), std::optional<bool>(false));

    QVERIFY(UiTest::Scene::click(m_window->item(u"shortcutStatsToggle"_s)));
    QTRY_VERIFY(m_window->item(u"statsCard"_s));
    QCOMPARE(m_sim->simDefaults().boolean(u"showShortcutStats"_s), std::optional<bool>(true));
}

// The main window has no title text of its own: its title bar shows the program's name. Each
// sheet's shows the sheet's title, in the interface language, then the program's name.
void AppWindowTest::titleBarsNameTheProgramAndEachSheet_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("add");
    QTest::newRow("en") << u"en"_s << u"Settings"_s << u"Shortcuts"_s << u"Add Shortcut"_s;
    QTest::newRow("zh-Hans") << u"zh-Hans"_s << u"设置"_s << u"快捷键"_s << u"添加快捷键"_s;
    QTest::newRow("ja") << u"ja"_s << u"設定"_s << u"ショートカット"_s << u"ショートカットを追加"_s;
}

void AppWindowTest::titleBarsNameTheProgramAndEachSheet()
{
    QFETCH(QString, language);
    QFETCH(QString, settings);
    QFETCH(QString, list);
    QFETCH(QString, add);
    const QString suffix = u" \u2014 Tarnello"_s;
    m_sim->simDefaults().setString(u"selectedLanguage"_s, language);
    storeFlags(true, true);
    QVERIFY(show());
    QCOMPARE(m_window->window()->title(), QString());
    QTRY_COMPARE(titleOnTheServer(m_window->window()), u"Tarnello"_s);

    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    model->setShowSettings(true);
    QTRY_VERIFY(sheet(u"settingsSheet"_s) && sheet(u"settingsSheet"_s)->isVisible());
    QTRY_COMPARE(titleOnTheServer(sheet(u"settingsSheet"_s)), settings + suffix);
    model->setShowSettings(false);
    QTRY_VERIFY(!sheet(u"settingsSheet"_s)->isVisible());

    model->setShowShortcutView(true);
    QTRY_VERIFY(sheet(u"shortcutSheet"_s) && sheet(u"shortcutSheet"_s)->isVisible());
    QTRY_COMPARE(titleOnTheServer(sheet(u"shortcutSheet"_s)), list + suffix);
    model->shortcutViewModel()->setIsAddingShortcut(true);
    QTRY_VERIFY(sheet(u"addSheet"_s) && sheet(u"addSheet"_s)->isVisible());
    QTRY_COMPARE(titleOnTheServer(sheet(u"addSheet"_s)), add + suffix);
}

QTEST_MAIN(AppWindowTest)
#include "appwindowtest.moc"
