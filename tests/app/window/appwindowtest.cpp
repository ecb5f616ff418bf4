// The program's one window on the simulated platform: the stored flags choose the first screen,
// the first-launch screens hand over to the main view, which alone brings the engine and the
// devices up; the main view's header switches monitoring and shows the keyboard's connection.

#include "uitest.h"

#include "../../devices/devicetestsupport.h"

#include "app/window/mainwindowmodel.h"
#include "app/window/tarnelloapp.h"
#include "dashboard/dailytipviewstate.h"
#include "dashboard/holidays.h"
#include "dashboard/tipsviewmodel.h"
#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardviewmodel.h"
#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "kit/gradientpaint.h"
#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/qmlnetworkguard.h"
#include "platform/sim/simuserdefaults.h"

#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QScreen>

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
        QmlNetworkGuard::install(*m_engine);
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
    void statusTooltipFollowsTheStateUnderThePointer();
    void connectionBadgeFollowsTheSelectedKeyboard();
    void newCommandOpensTheShortcutSheetOnce();
    void newCommandWithTheSheetShown();
    void emptyStateOpensTheListNotTheAddForm();
    void rowsAreTheStoredShortcuts();
    void aLeavingRowStaysInsideItsCard();
    void aLongListPaintsNoPictureOfItsLength();
    void editFromARowShowsTheSheet();
    void languageChangeKeepsTheSheetAndRebuildsOnce();
    void statisticsCardFollowsItsSwitch();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void aWidthTheUserChoseIsKept();
    void sheetsAreCentredOverTheWindow_data();
    void sheetsAreCentredOverTheWindow();
    void sheetsClosedByTheWindowManager_data();
    void sheetsClosedByTheWindowManager();
    void footerFollowsTheLastShownCard();
    void hoveredTilesDrawWhole();
    void dashboardTextsShowWholeAtTheDefaultWidth_data();
    void dashboardTextsShowWholeAtTheDefaultWidth();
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
    // Shows or hides a sheet of the main view by its presenting flag.
    static void present(MainWindowModel &model, const QString &sheetName, bool shown)
    {
        if (sheetName == u"settingsSheet"_s)
            model.setShowSettings(shown);
        else
            model.setShowShortcutView(shown);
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

// The pointer rests on the pill and clicks it: the tooltip that shows tells the new state.
void AppWindowTest::statusTooltipFollowsTheStateUnderThePointer()
{
    storeFlags(true, true);
    QVERIFY(show());
    QQuickItem *pill = m_window->item(u"statusPill"_s);
    QVERIFY(pill);
    const QString running = LanguageManager::localizedString(u"status.running.tooltip"_s);
    const QString stopped = LanguageManager::localizedString(u"status.stopped.tooltip"_s);
    QVERIFY(running != stopped);
    // Whether a text is drawn in the window (the tooltip lies in its overlay).
    const auto drawn = [this](const QString &text) {
        for (QQuickItem *item : UiTest::drawnItems(m_window->window()->contentItem()))
            if (item->isVisible() && item->opacity() > 0 && item->property("text").toString() == text)
                return true;
        return false;
    };
    m_window->window()->requestActivate();
    (void)QTest::qWaitFor([this] { return m_window->window()->isActive(); }, 1000);
    // From outside the pill onto it, as a hand moves the pointer.
    const QPoint centre = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2)).toPoint();
    QTest::mouseMove(m_window->window(), QPoint(2, 2));
    m_window->settle(50);
    QTest::mouseMove(m_window->window(), centre - QPoint(3, 0));
    m_window->settle(50);
    QTest::mouseMove(m_window->window(), centre);
    QTRY_VERIFY(drawn(running));

    // A click while the tooltip shows.
    QTest::mouseClick(m_window->window(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(!m_window->mainModel()->keyboardViewModel()->isEnabled());
    QTRY_VERIFY(drawn(stopped));
    QVERIFY(!drawn(running));

    // A click before the tooltip has come up: it comes up with the new state's text.
    QTest::mouseMove(m_window->window(), QPoint(2, 2));
    QTRY_VERIFY(!drawn(stopped));
    QTest::mouseMove(m_window->window(), centre);
    m_window->settle(100);
    QTest::mouseClick(m_window->window(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(m_window->mainModel()->keyboardViewModel()->isEnabled());
    QTRY_VERIFY(drawn(running));
    QVERIFY(!drawn(stopped));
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

// A deleted row fades where it was while its place closes: at no frame does it draw outside the
// shortcut card, over the statistics card below.
void AppWindowTest::aLeavingRowStaysInsideItsCard()
{
    storeFlags(true, true);
    storeShortcuts(3);
    m_sim->simDefaults().setBool(u"showShortcutStats"_s, true);
    QVERIFY(show());
    QTRY_VERIFY(m_window->item(u"statsCard"_s));
    QQuickItem *cardFrame = m_window->item(u"shortcutCardFrame"_s);
    QVERIFY(cardFrame);
    // The delete button of the last row, and the row that holds it (a child of the list's content).
    QQuickItem *button = nullptr;
    for (QQuickItem *item : UiTest::drawnItems(m_window->window()->contentItem()))
        if (item->objectName() == u"deleteButton"_s
            && (!button || item->mapToScene(QPointF()).y() > button->mapToScene(QPointF()).y()))
            button = item;
    QVERIFY(button);
    QQuickItem *rowItem = button;
    while (rowItem->parentItem() && rowItem->parentItem()->parentItem()
        && rowItem->parentItem()->parentItem()->objectName() != u"mainContent")
        rowItem = rowItem->parentItem();
    QVERIFY(rowItem->parentItem() && rowItem->parentItem()->parentItem());
    QPointer<QQuickItem> leaving = rowItem;
    const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseMove(m_window->window(), at);
    m_window->settle(300);
    QTest::mouseClick(m_window->window(), Qt::LeftButton, Qt::NoModifier, at);

    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    while (leaving && leaving->isVisible() && leaving->opacity() > 0.01 && clock.elapsed() < 2000) {
        const QRectF card = cardFrame->mapRectToScene(QRectF(0, 0, cardFrame->width(), cardFrame->height()));
        const QRectF row = leaving->mapRectToScene(QRectF(0, 0, leaving->width(), leaving->height()));
        QVERIFY2(row.bottom() <= card.bottom() + 0.5,
            qPrintable(
                QStringLiteral("row ends at %1, its card at %2").arg(row.bottom()).arg(card.bottom())));
        ++frames;
        QTest::qWait(16);
    }
    QVERIFY(frames > 3);
    QTRY_COMPARE(ShortcutService::shared().shortcuts().size(), 2);
}

// The cards behind the rows grow with the list: nothing of them, shown or hidden, is painted
// into a picture of their size (200 rows would hold hundreds of megabytes of pictures).
void AppWindowTest::aLongListPaintsNoPictureOfItsLength()
{
    storeFlags(true, true);
    storeShortcuts(200);
    QVERIFY(show());
    QQuickItem *cardFrame = m_window->item(u"shortcutCardFrame"_s);
    QVERIFY(cardFrame);
    QTRY_VERIFY(cardFrame->height() > 4 * m_window->window()->height());
    m_window->settle(100);
    QList<QQuickItem *> items{m_window->window()->contentItem()};
    for (qsizetype i = 0; i < items.size(); ++i) {
        QQuickItem *item = items.at(i);
        items += item->childItems();
        // A painted item draws its picture even while hidden; the kit's gradients make none then.
        if (qobject_cast<QQuickPaintedItem *>(item)
            || (qobject_cast<GradientPaint *>(item) && item->isVisible()))
            QVERIFY2(item->height() <= m_window->window()->height(),
                qPrintable(QStringLiteral("a painted %1 is %2 px tall")
                               .arg(QString::fromLatin1(item->metaObject()->className()))
                               .arg(item->height())));
    }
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

// The window opens inside the screen's free area whatever the screen (ctest runs this on a
// 1280x1024 screen and on a laptop's 1366x768), centred, and what the first screens offer stays
// within it. Its frame is the window manager's.
void AppWindowTest::windowFitsTheScreen_data()
{
    QTest::addColumn<bool>("selectedLanguage");
    QTest::addColumn<bool>("launchedBefore");
    QTest::addColumn<QString>("lowestControl");
    QTest::newRow("language picker") << false << false << u"continueButton"_s;
    QTest::newRow("onboarding") << true << false << u"onboardingNext"_s;
    QTest::newRow("main view") << true << true << u"mainTitle"_s;
}

void AppWindowTest::windowFitsTheScreen()
{
    QFETCH(bool, selectedLanguage);
    QFETCH(bool, launchedBefore);
    QFETCH(QString, lowestControl);
    storeFlags(selectedLanguage, launchedBefore);
    QVERIFY(show());
    QQuickWindow *window = m_window->window();
    const QRect area = window->screen()->availableGeometry();
    // The frame is known once the window manager has framed the window.
    QTRY_VERIFY(!window->frameMargins().isNull());
    QTRY_VERIFY2(area.contains(window->frameGeometry()),
        qPrintable(u"frame %1,%2 %3x%4 in %5x%6"_s.arg(window->frameGeometry().x())
                       .arg(window->frameGeometry().y())
                       .arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height())
                       .arg(area.width())
                       .arg(area.height())));
    QVERIFY(std::abs(window->frameGeometry().center().x() - area.center().x()) <= 2);
    QVERIFY(window->height() >= window->minimumHeight());
    m_window->settle(300);
    QQuickItem *control = m_window->item(lowestControl);
    QVERIFY(control);
    // Reachable: where the content is taller than the window, it scrolls to its end.
    if (QQuickItem *scroll = m_window->item(u"pickerScroll"_s);
        scroll && lowestControl == u"continueButton"_s) {
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        if (end > 0) {
            QVERIFY(scroll->property("interactive").toBool());
            scroll->setProperty("contentY", end);
        }
    }
    const QRectF inWindow = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    QVERIFY2(inWindow.bottom() <= window->height() && inWindow.top() >= 0,
        qPrintable(u"%1 at %2..%3 of %4"_s.arg(lowestControl)
                       .arg(inWindow.top())
                       .arg(inWindow.bottom())
                       .arg(window->height())));
}

// The user's width stays when the dashboard's minimum width changes (a language change rebuilds
// it); only a minimum above it widens the window.
void AppWindowTest::aWidthTheUserChoseIsKept()
{
    storeFlags(true, true);
    QVERIFY(show());
    QQuickWindow *window = m_window->window();
    const int wide = std::min(1150, window->screen()->availableGeometry().width() - 40);
    QVERIFY(wide > window->minimumWidth());
    window->resize(wide, window->height());
    QTRY_COMPARE(window->width(), wide);
    for (const QString &language : {u"zh-Hans"_s, u"ja"_s, u"en"_s}) {
        LanguageManager::shared().setSelectedLanguage(language);
        LanguageManager::shared().applyLanguage();
        m_window->settle(200);
        QCOMPARE(window->width(), std::max(wide, window->minimumWidth()));
    }
    // A minimum above the width widens the window.
    window->resize(window->minimumWidth(), window->height());
    QTRY_COMPARE(window->width(), window->minimumWidth());
    const int larger = window->minimumWidth() + 40;
    window->setMinimumWidth(larger);
    QTRY_COMPARE(window->width(), larger);
}

// Every sheet, at every showing, stands centred over the window, inside the screen's free area
// (one taller than the room starts at its top), at the one size its content has.
void AppWindowTest::sheetsAreCentredOverTheWindow_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::newRow("settings") << u"settingsSheet"_s;
    QTest::newRow("shortcut list") << u"shortcutSheet"_s;
}

void AppWindowTest::sheetsAreCentredOverTheWindow()
{
    QFETCH(QString, sheetName);
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    QQuickWindow *window = m_window->window();
    QTRY_VERIFY(!window->frameMargins().isNull());
    const QRect area = window->screen()->availableGeometry();
    for (int showing = 1; showing <= 2; ++showing) {
        present(*model, sheetName, true);
        QTRY_VERIFY(sheet(sheetName) && sheet(sheetName)->isExposed());
        QWindow *shown = sheet(sheetName);
        QTRY_VERIFY(!shown->frameMargins().isNull());
        m_window->settle(100);
        // Both framed alike by the window manager; Qt learns a shown-again window's frame late,
        // so the main window's frame stands for both.
        const QMargins margins = window->frameMargins();
        const QRect frame = shown->geometry().marginsAdded(margins);
        const QRect over = window->frameGeometry();
        const QString where = u"showing %1: sheet %2,%3 %4x%5 over %6,%7 %8x%9"_s.arg(showing)
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(over.x())
                                  .arg(over.y())
                                  .arg(over.width())
                                  .arg(over.height());
        QVERIFY2(std::abs(frame.center().x() - over.center().x()) <= 3, qPrintable(where));
        if (frame.height() >= area.height()) {
            QVERIFY2(frame.top() == area.top(), qPrintable(where));
        } else {
            QVERIFY2(area.contains(frame), qPrintable(where));
            const int centredY = std::clamp(over.center().y() - frame.height() / 2, area.top(),
                area.top() + area.height() - frame.height());
            QVERIFY2(std::abs(frame.top() - centredY) <= 3, qPrintable(where));
        }
        // The window manager offers no resize the content would not follow.
        QCOMPARE(shown->minimumSize(), shown->size());
        QCOMPARE(shown->maximumSize(), shown->size());
        present(*model, sheetName, false);
        QTRY_VERIFY(!sheet(sheetName)->isVisible());
    }
}

// The window manager's close button (and Escape, pressed twice) ends a sheet as its own close
// control does: its flag is cleared once, and it can be shown again.
void AppWindowTest::sheetsClosedByTheWindowManager_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("how");
    QTest::newRow("settings, close button") << u"settingsSheet"_s << u"wm"_s;
    QTest::newRow("shortcut list, close button") << u"shortcutSheet"_s << u"wm"_s;
    QTest::newRow("settings, Escape twice") << u"settingsSheet"_s << u"escape"_s;
}

void AppWindowTest::sheetsClosedByTheWindowManager()
{
    QFETCH(QString, sheetName);
    QFETCH(QString, how);
    storeFlags(true, true);
    QVERIFY(show());
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(model);
    const bool settings = sheetName == u"settingsSheet"_s;
    int clears = 0;
    const auto flag = [&] { return settings ? model->showSettings() : model->showShortcutView(); };
    QObject::connect(model,
        settings ? &MainWindowModel::showSettingsChanged : &MainWindowModel::showShortcutViewChanged, model,
        [&] { clears += flag() ? 0 : 1; });
    for (int showing = 1; showing <= 2; ++showing) {
        present(*model, sheetName, true);
        QTRY_VERIFY(sheet(sheetName) && sheet(sheetName)->isExposed());
        QWindow *shown = sheet(sheetName);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        if (how == u"wm") {
            QCOMPARE(QProcess::execute(u"wmctrl"_s, {u"-i"_s, u"-c"_s, QString::number(shown->winId())}), 0);
        } else {
            QTest::keyClick(shown, Qt::Key_Escape);
            if (QWindow *focus = QGuiApplication::focusWindow())
                QTest::keyClick(focus, Qt::Key_Escape);
        }
        QTRY_VERIFY(!shown->isVisible());
        m_window->settle(100);
        QVERIFY(!flag());
        QCOMPARE(clears, showing);
    }
}

// Below the shortcut card come the statistics card while it is on, then an empty space of 20 and
// the footer, each 16 apart in the column; a card switched off leaves no gap behind.
void AppWindowTest::footerFollowsTheLastShownCard()
{
    storeFlags(true, true);
    m_sim->simDefaults().setBool(u"showShortcutStats"_s, false);
    QVERIFY(show());
    const auto top = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); };
    const auto bottom = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    QQuickItem *cardFrame = m_window->item(u"shortcutCardFrame"_s);
    QQuickItem *footer = m_window->item(u"mainFooter"_s);
    QVERIFY(cardFrame && footer);
    // The card's frame lies inside its padding of 8; the footer's logo inside its own of 8.
    const auto shortcutCardEnd = [&] { return bottom(cardFrame) + 8; };
    const auto footerStart = [&] { return top(footer) - 8; };
    constexpr double betweenCardAndFooter = 16 + 20 + 16;
    QCOMPARE(footerStart() - shortcutCardEnd(), betweenCardAndFooter);

    QVERIFY(UiTest::Scene::click(m_window->item(u"shortcutStatsToggle"_s)));
    QTRY_VERIFY(m_window->item(u"statsCard"_s));
    QQuickItem *stats = m_window->item(u"statsCard"_s);
    QTRY_VERIFY(stats->height() > 0);
    m_window->settle(100);
    QCOMPARE(top(stats) - shortcutCardEnd(), 16.0);
    QCOMPARE(footerStart() - bottom(stats), betweenCardAndFooter);

    QVERIFY(UiTest::Scene::click(m_window->item(u"shortcutStatsToggle"_s)));
    QTRY_VERIFY(!m_window->item(u"statsCard"_s));
    m_window->settle(100);
    QCOMPARE(footerStart() - shortcutCardEnd(), betweenCardAndFooter);
}

// Under the pointer a statistics tile rises and grows by 2 %; its face stays whole, as at rest:
// no seam of the fill shows the shadow behind it.
void AppWindowTest::hoveredTilesDrawWhole()
{
    storeFlags(true, true);
    m_sim->simDefaults().setBool(u"showShortcutStats"_s, true);
    QVERIFY(show());
    QTRY_VERIFY(m_window->item(u"tileTotal"_s));
    m_window->settle(300);
    // The tiles scrolled into view.
    QQuickItem *content = m_window->item(u"mainContent"_s);
    QVERIFY(content);
    const qreal tilesAt = m_window->item(u"tileTotal"_s)->mapToScene(QPointF()).y();
    content->setProperty("contentY", content->property("contentY").toReal() + tilesAt - 300);
    m_window->settle(300);
    for (const QString &name : {u"tileTotal"_s, u"tileShortcuts"_s, u"tileAverage"_s, u"tileCategory"_s}) {
        QQuickItem *tile = m_window->item(name);
        QVERIFY(tile);
        const QPoint centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
        for (int step = 0; step < 80 && !qFuzzyCompare(tile->scale(), 1.02); ++step) {
            QTest::mouseMove(m_window->window(), centre + QPoint(step % 2, 0));
            m_window->settle(50);
        }
        QCOMPARE(tile->scale(), 1.02);
        m_window->settle(100);
        const QImage shot = m_window->window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        // Strips of bare fill along the top and the bottom edge, clear of the rounded corners,
        // the border, the icon and the texts.
        const QRectF face = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        const QColor fill
            = shot.pixelColor((face.center() * ratio).toPoint().x(), int((face.top() + 8) * ratio));
        for (const qreal y : {face.top() + 6, face.top() + 9, face.bottom() - 9, face.bottom() - 6}) {
            for (qreal x = face.left() + 7; x < face.right() - 7; x += 1) {
                const QColor seen = shot.pixelColor(int(x * ratio), int(y * ratio));
                const int off = qAbs(seen.red() - fill.red()) + qAbs(seen.green() - fill.green())
                    + qAbs(seen.blue() - fill.blue());
                QVERIFY2(off <= 12,
                    qPrintable(QStringLiteral("%1: %2 at %3 px in, %4 px down; fill %5")
                                   .arg(name, seen.name())
                                   .arg(x - face.left())
                                   .arg(y - face.top())
                                   .arg(fill.name())));
            }
        }
        QTest::mouseMove(m_window->window(), QPoint(2, 2));
        QTRY_COMPARE(tile->scale(), 1.0);
    }
}

void AppWindowTest::dashboardTextsShowWholeAtTheDefaultWidth_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << u"en"_s;
    QTest::newRow("Chinese") << u"zh-Hans"_s;
    QTest::newRow("Japanese") << u"ja"_s;
}

// In the window as it opens, every tip's title and every holiday's name in the calendar's
// banner show whole beside the other cards, and so do the cards' titles and buttons.
void AppWindowTest::dashboardTextsShowWholeAtTheDefaultWidth()
{
    QFETCH(QString, language);
    m_sim->simDefaults().setString(u"selectedLanguage"_s, language);
    storeFlags(true, true);
    QVERIFY(show());
    QQuickItem *dashboard = m_window->item(u"dashboardCard"_s);
    MainWindowModel *model = m_window->mainModel();
    QVERIFY(dashboard && model);
    // The texts of the card row that are cut short, with the state that cut them.
    QStringList cut;
    const auto look = [&](const QString &state) {
        // The layouts settle over a frame or two.
        m_window->settle(40);
        for (QQuickItem *item : UiTest::drawnItems(dashboard))
            if (item->isVisible() && item->property("truncated").toBool())
                cut.append(state + u": "_s + item->property("text").toString());
    };
    // Every tip of the catalogue comes up sooner or later.
    TipsViewModel *tips = model->tipsViewModel();
    QSet<QString> titles;
    for (const TipModel &tip : tips->tips())
        titles.insert(tip.title);
    QSet<QString> seen;
    for (int pick = 0; pick < 3000 && seen.size() < titles.size(); ++pick) {
        tips->showRandomTip();
        const QString title = tips->currentTip().title;
        if (!seen.contains(title))
            look(u"tip "_s + title);
        seen.insert(title);
    }
    QCOMPARE(seen.size(), titles.size());
    // Every fixed holiday, selected in the calendar.
    auto *state = dashboard->property("rowState").value<DailyTipViewState *>();
    QVERIFY(state);
    const int year = state->selectedDate().date().year();
    for (const FixedHoliday &holiday : fixedHolidays()) {
        state->setSelectedDate(QDateTime(QDate(year, holiday.month, holiday.day), QTime(12, 0)));
        look(u"holiday "_s + holiday.key.toString());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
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
