// The add and edit sheets in real windows: a combination recorded from key events and a system
// action chosen by clicks end up in the stored list; Save follows the form of each kind; a
// reserved or used combination is refused with the sheet open and the reason in the recording
// card; every way of closing an editor ends a running recording; the system actions' grid
// takes as many columns as its width holds.

#include "uitest.h"

#include "engine/keyrecorder.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/keyevent.h"
#include "platform/linux/linuxdesktopkeys.h"
#include "platform/resources.h"
#include "platform/sim/simkeymonitors.h"
#include "platform/sim/simuserdefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using ActionType = ShortcutViewModel::ActionType;

namespace {

const QUrl kEditorScene
    = QUrl::fromLocalFile(u"" TARNELLO_SOURCE_DIR "/tests/screens/shortcuts/EditorScene.qml"_s);
const QUrl kSelectorScene
    = QUrl::fromLocalFile(u"" TARNELLO_SOURCE_DIR "/tests/screens/shortcuts/SelectorScene.qml"_s);

constexpr quint16 kCodeC = 8;
constexpr quint16 kCodeK = 40;
constexpr quint16 kCodeL = 37;
constexpr quint16 kCodeM = 46;

using UiTest::drawnItems;
using UiTest::findDrawn;

bool shows(QQuickItem *item)
{
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() == 0)
            return false;
    }
    return item != nullptr;
}

// Types `text` into the window's focused item, key by key.
void type(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

Shortcut stored(const QString &id, const QStringList &keys, const ShortcutAction &action)
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = action;
    return s;
}

// The stored list as JSON objects, straight from the defaults store.
QJsonArray storedJson(SimPlatform &sim)
{
    const std::optional<QByteArray> data = sim.simDefaults().data(kShortcutsDefaultsKey);
    return data ? QJsonDocument::fromJson(*data).array() : QJsonArray();
}

} // namespace

class ShortcutEditorTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addsARecordedSystemShortcutEndToEnd();
    void recordedKeysShowTheDesktopsNames();
    void saveFollowsTheChosenKind_data();
    void saveFollowsTheChosenKind();
    void takenCombinationsAreRefusedWithTheSheetOpen_data();
    void takenCombinationsAreRefusedWithTheSheetOpen();
    void closingAnEditorEndsTheRecording_data();
    void closingAnEditorEndsTheRecording();
    void conflictNamesShowAsWrittenOnOneLine();
    void editSheetShowsAndSavesTheStoredShortcut();
    void gridTakesTheColumnsItsWidthHolds_data();
    void gridTakesTheColumnsItsWidthHolds();
    void markupInATableIsShownAsTextAndFetchesNothing();

private:
    [[nodiscard]] bool show(const QUrl &scene = kEditorScene, QSize size = QSize(800, 700));
    [[nodiscard]] QQuickWindow *sheet(const QString &name) const;
    [[nodiscard]] QQuickItem *inSheet(const QString &sheetName, const QString &objectName) const;
    void openAddSheet();
    void press(quint16 code, quint64 flags);

    SimPlatform *m_sim = nullptr;
    ShortcutViewModel *m_viewModel = nullptr;
    std::unique_ptr<UiTest::Scene> m_scene;
};

void ShortcutEditorTest::init()
{
    m_sim = &SimPlatform::install();
    (void)LanguageManager::shared();
    m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
}

void ShortcutEditorTest::cleanup()
{
    m_scene.reset();
    delete m_viewModel;
    m_viewModel = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ShortcutEditorTest::show(const QUrl &scene, QSize size)
{
    m_viewModel = new ShortcutViewModel;
    m_scene = std::make_unique<UiTest::Scene>(
        *m_sim, scene, QVariantMap{{u"viewModel"_s, QVariant::fromValue(m_viewModel)}}, size);
    if (!m_scene->ready())
        qWarning("%s", qPrintable(m_scene->errors()));
    return m_scene->ready();
}

QQuickWindow *ShortcutEditorTest::sheet(const QString &name) const
{
    return m_scene->root()->findChild<QQuickWindow *>(name);
}

QQuickItem *ShortcutEditorTest::inSheet(const QString &sheetName, const QString &objectName) const
{
    QQuickWindow *window = sheet(sheetName);
    return window ? findDrawn(window->contentItem(), objectName) : nullptr;
}

void ShortcutEditorTest::openAddSheet()
{
    m_viewModel->setIsAddingShortcut(true);
    QTRY_VERIFY(sheet(u"addSheet"_s)->isExposed());
    m_scene->settle(100);
}

// A key pressed and let go in this program while the recorder listens, as the desktop delivers it.
void ShortcutEditorTest::press(quint16 code, quint64 flags)
{
    SimKeyMonitors &monitors = m_sim->simKeyMonitors();
    monitors.injectLocal({KeyMonitors::Event::Type::keyDown, code, flags, false});
    monitors.injectLocal({KeyMonitors::Event::Type::keyUp, code, flags, false});
    m_scene->settle(50);
}

void ShortcutEditorTest::addsARecordedSystemShortcutEndToEnd()
{
    QVERIFY(show());
    openAddSheet();
    const QString add = u"addSheet"_s;
    m_sim->simConsole().takeLines();
    QVERIFY(UiTest::Scene::click(inSheet(add, u"startRecordingButton"_s)));
    m_scene->settle(50);
    QVERIFY(m_viewModel->isRecordingKeys());
    QVERIFY(shows(inSheet(add, u"recordingPlaceholder"_s)));
    // The prompt's three lines, once for its one coming into view.
    QCOMPARE(m_sim->simConsole().lines().filter(u"调试本地化 - "_s).size(), 3);
    QVERIFY(shows(inSheet(add, u"stopRecordingButton"_s)));

    press(kCodeK, KeyEvent::kFlagCommand | KeyEvent::kFlagShift);
    // The chips show the combination in recorded order; the prompt is gone.
    QCOMPARE(m_viewModel->newShortcutKeys(), (QStringList{u"Shift"_s, u"Command"_s, u"K"_s}));
    for (const QString &key : m_viewModel->newShortcutKeys())
        QVERIFY2(shows(inSheet(add, u"recordedKey-"_s + key)), qPrintable(key));
    QVERIFY(!inSheet(add, u"recordingPlaceholder"_s));

    QVERIFY(UiTest::Scene::click(inSheet(add, u"actionType-systemAction"_s)));
    m_scene->settle(50);
    QCOMPARE(m_viewModel->actionType(), ActionType::systemAction);
    QVERIFY(shows(inSheet(add, u"systemAction-lockScreen"_s)));
    QVERIFY(inSheet(add, u"systemAction-lockScreen"_s)->property("isSelected").toBool());
    QVERIFY(UiTest::Scene::click(inSheet(add, u"systemAction-mute"_s)));
    m_scene->settle(50);
    QCOMPARE(m_viewModel->selectedSystemAction(), SystemActionType::mute);
    QVERIFY(!inSheet(add, u"systemAction-lockScreen"_s)->property("isSelected").toBool());

    QVERIFY(UiTest::Scene::click(inSheet(add, u"saveButton"_s)));
    m_scene->settle(50);
    const QJsonArray list = storedJson(*m_sim);
    QCOMPARE(list.size(), 1);
    const QJsonObject shortcut = list.at(0).toObject();
    QCOMPARE(shortcut.value(u"keys"_s).toArray(), (QJsonArray{u"Shift"_s, u"Command"_s, u"K"_s}));
    QCOMPARE(shortcut.value(u"action"_s).toObject(),
        (QJsonObject{{u"type"_s, u"systemAction"_s}, {u"systemActionType"_s, u"mute"_s}}));
    QCOMPARE(shortcut.value(u"usageCount"_s).toInt(), 0);
    // The accepted form is cleared, the recording ended and the sheet gone.
    QVERIFY(!m_viewModel->isAddingShortcut());
    QVERIFY(!m_viewModel->isRecordingKeys());
    QVERIFY(m_viewModel->newShortcutKeys().isEmpty());
    QTRY_VERIFY(!sheet(add)->isVisible());
    QCOMPARE(m_sim->simKeyMonitors().localMonitorCount(), 0);
}

// Ctrl+Alt+M on Linux: the chips read as the desktop names the keys, the form keeps the names.
void ShortcutEditorTest::recordedKeysShowTheDesktopsNames()
{
    m_sim->setDesktopKeys(std::make_unique<LinuxDesktopKeys>());
    QVERIFY(show());
    openAddSheet();
    const QString add = u"addSheet"_s;
    QVERIFY(UiTest::Scene::click(inSheet(add, u"startRecordingButton"_s)));
    m_scene->settle(50);
    press(kCodeM, KeyEvent::kFlagControl | KeyEvent::kFlagOption);
    QCOMPARE(m_viewModel->newShortcutKeys(), (QStringList{u"Control"_s, u"Option"_s, u"M"_s}));
    const QStringList shown{u"Ctrl"_s, u"Alt"_s, u"M"_s};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QQuickItem *chip = inSheet(add, u"recordedKey-"_s + m_viewModel->newShortcutKeys().at(i));
        QVERIFY(shows(chip));
        QCOMPARE(findDrawn(chip, u"keyChipText"_s)->property("text").toString(), shown.at(i));
    }
}

void ShortcutEditorTest::saveFollowsTheChosenKind_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("enabled");
    // The address stored; empty: Save refuses the address, with the reason shown.
    QTest::addColumn<QString>("storedUrl");
    const int app = int(ActionType::application);
    const int web = int(ActionType::website);
    const int system = int(ActionType::systemAction);
    QTest::newRow("nothing recorded, system") << false << system << ""
                                              << "" << false << "";
    QTest::newRow("nothing recorded, with a path") << false << app << "/usr/bin/true"
                                                   << "" << false << "";
    QTest::newRow("system action") << true << system << ""
                                   << "" << true << "";
    QTest::newRow("application without a path") << true << app << ""
                                                << "https://example.org" << false << "";
    QTest::newRow("application with a path") << true << app << "/usr/bin/true"
                                             << "" << true << "";
    QTest::newRow("website without an address") << true << web << "/usr/bin/true"
                                                << "" << false << "";
    QTest::newRow("website, a single space") << true << web << ""
                                             << " " << true << "";
    QTest::newRow("website, a host name") << true << web << ""
                                          << "example.org" << true << "https://example.org";
    QTest::newRow("website, another scheme") << true << web << ""
                                             << "ftp://x" << true << "";
}

void ShortcutEditorTest::saveFollowsTheChosenKind()
{
    QFETCH(bool, recorded);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, url);
    QFETCH(bool, enabled);
    QFETCH(QString, storedUrl);
    QVERIFY(show());
    if (recorded)
        m_viewModel->setNewShortcutKeys({u"Control"_s, u"Option"_s, u"J"_s});
    m_viewModel->setNewShortcutAppPath(path);
    m_viewModel->setNewShortcutUrl(url);
    m_viewModel->setActionType(ActionType(kind));
    openAddSheet();
    const QString add = u"addSheet"_s;
    QQuickItem *save = inSheet(add, u"saveButton"_s);
    QVERIFY(save);
    QCOMPARE(save->isEnabled(), enabled);
    QCOMPARE(save->opacity(), enabled ? 1.0 : 0.5);
    QVERIFY(!shows(inSheet(add, u"websiteAddressAlert"_s)));

    // A click on a disabled Save stores nothing; an enabled one stores the chosen kind's value
    // only, and an address only as it will open.
    QVERIFY(UiTest::Scene::click(save));
    m_scene->settle(300);
    const int web = int(ActionType::website);
    const bool refusedAddress = enabled && kind == web && storedUrl.isEmpty();
    const QJsonArray list = storedJson(*m_sim);
    QCOMPARE(list.size(), enabled && !refusedAddress ? 1 : 0);
    QCOMPARE(shows(inSheet(add, u"websiteAddressAlert"_s)), refusedAddress);
    if (refusedAddress) {
        QVERIFY(sheet(add)->isVisible());
        QCOMPARE(inSheet(add, u"websiteUrlAlertText"_s)->property("text").toString(),
            u"This address can't be opened. Enter a web address such as example.org or https://example.org."_s);
        // The reason goes with the address it was given for.
        QQuickItem *field = inSheet(add, u"websiteUrlField"_s);
        QVERIFY(UiTest::Scene::click(field));
        QTest::keyClick(sheet(add), Qt::Key_End);
        type(sheet(add), "a");
        m_scene->settle(300);
        QVERIFY(!shows(inSheet(add, u"websiteAddressAlert"_s)));
    }
    if (!list.isEmpty()) {
        const QJsonObject action = list.at(0).toObject().value(u"action"_s).toObject();
        QCOMPARE(action.contains(u"path"_s), kind == int(ActionType::application));
        QCOMPARE(action.contains(u"url"_s), kind == web);
        if (kind == web)
            QCOMPARE(action.value(u"url"_s).toString(), storedUrl);
    }
}

void ShortcutEditorTest::takenCombinationsAreRefusedWithTheSheetOpen_data()
{
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QString>("detail");
    QTest::newRow("reserved by the system") << kCodeC << "The system uses this combination.";
    QTest::newRow("used by a stored shortcut") << kCodeL << "It already runs: Lock Screen";
}

void ShortcutEditorTest::takenCombinationsAreRefusedWithTheSheetOpen()
{
    QFETCH(quint16, code);
    QFETCH(QString, detail);
    ShortcutService::shared().setShortcuts({stored(
        u"lock"_s, {u"Command"_s, u"L"_s}, ShortcutAction::systemAction(SystemActionType::lockScreen))});
    QVERIFY(show());
    openAddSheet();
    const QString add = u"addSheet"_s;
    QVERIFY(UiTest::Scene::click(inSheet(add, u"startRecordingButton"_s)));
    m_scene->settle(50);
    press(code, KeyEvent::kFlagCommand);
    QVERIFY(UiTest::Scene::click(inSheet(add, u"actionType-systemAction"_s)));
    m_scene->settle(50);
    QVERIFY(!shows(inSheet(add, u"conflictSection"_s)));
    const int writes = m_sim->simDefaults().writeCount(kShortcutsDefaultsKey);

    QVERIFY(UiTest::Scene::click(inSheet(add, u"saveButton"_s)));
    m_scene->settle(300);
    QCOMPARE(m_sim->simDefaults().writeCount(kShortcutsDefaultsKey), writes);
    QCOMPARE(ShortcutService::shared().shortcuts().size(), 1);
    QVERIFY(sheet(add)->isVisible());
    QVERIFY(m_viewModel->isAddingShortcut());
    QVERIFY(shows(inSheet(add, u"conflictSection"_s)));
    QCOMPARE(
        inSheet(add, u"conflictTitle"_s)->property("text").toString(), u"This shortcut is already taken"_s);
    QCOMPARE(inSheet(add, u"conflictDetail"_s)->property("text").toString(), detail);
    QVERIFY(shows(inSheet(add, u"conflictDetail"_s)));

    // Another combination saves; the conflict stays shown until that save checks again.
    press(kCodeK, KeyEvent::kFlagCommand | KeyEvent::kFlagOption);
    QVERIFY(shows(inSheet(add, u"conflictSection"_s)));
    QVERIFY(UiTest::Scene::click(inSheet(add, u"saveButton"_s)));
    m_scene->settle(50);
    QCOMPARE(ShortcutService::shared().shortcuts().size(), 2);
    QTRY_VERIFY(!sheet(add)->isVisible());
}

void ShortcutEditorTest::closingAnEditorEndsTheRecording_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("how");
    for (const bool editing : {false, true}) {
        const char *role = editing ? "edit" : "add";
        for (const char *how : {"cancel", "close button", "escape", "window manager"})
            QTest::addRow("%s, %s", role, how) << editing << QString::fromLatin1(how);
    }
}

void ShortcutEditorTest::closingAnEditorEndsTheRecording()
{
    QFETCH(bool, editing);
    QFETCH(QString, how);
    ShortcutService::shared().setShortcuts(
        {stored(u"web"_s, {u"Option"_s, u"G"_s}, ShortcutAction::openWebsite(u"https://example.org"_s))});
    QVERIFY(show());
    const QString name = editing ? u"editSheet"_s : u"addSheet"_s;
    if (editing)
        m_viewModel->startEditing(u"web"_s);
    else
        m_viewModel->setIsAddingShortcut(true);
    m_scene->settle(50); // the edit flag goes up a turn of the main queue later
    QTRY_VERIFY(sheet(name)->isExposed());
    m_scene->settle(100);
    QVERIFY(UiTest::Scene::click(inSheet(name, u"startRecordingButton"_s)));
    m_scene->settle(50);
    press(kCodeK, KeyEvent::kFlagControl);
    QVERIFY(m_viewModel->isRecordingKeys());
    QCOMPARE(m_sim->simKeyMonitors().localMonitorCount(), 1);

    if (how == u"cancel")
        QVERIFY(UiTest::Scene::click(inSheet(name, u"cancelButton"_s)));
    else if (how == u"close button")
        QVERIFY(UiTest::Scene::click(inSheet(name, u"editorCloseButton"_s)));
    else if (how == u"escape") {
        // Escape goes to the window that has the focus; another test's window on the shared
        // X server may take it away, so the sheet asks for it back until the key lands.
        for (int attempt = 0; attempt < 5 && sheet(name)->isVisible(); ++attempt) {
            sheet(name)->requestActivate();
            (void)QTest::qWaitFor([&] { return sheet(name)->isActive(); }, 1000);
            QTest::keyClick(sheet(name), Qt::Key_Escape);
            m_scene->settle(100);
        }
    } else {
        QVERIFY(sheet(name)->close()); // what the window manager's close button asks for
    }
    QTRY_VERIFY(!sheet(name)->isVisible());
    m_scene->settle(50);

    QVERIFY(!m_viewModel->isRecordingKeys());
    QVERIFY(!KeyRecorder::shared().isRecording());
    QCOMPARE(m_sim->simKeyMonitors().localMonitorCount(), 0);
    QCOMPARE(m_sim->simKeyMonitors().globalMonitorCount(), 0);
    QVERIFY(!(editing ? m_viewModel->isEditingShortcut() : m_viewModel->isAddingShortcut()));
    // Keys typed now reach the windows, not the form; the rest of the form is kept.
    QVERIFY(!m_sim->simKeyMonitors().injectLocal({KeyMonitors::Event::Type::keyDown, kCodeC, 0, false}));
    m_scene->settle(50);
    QCOMPARE(m_viewModel->newShortcutKeys(), (QStringList{u"Control"_s, u"K"_s}));
    QCOMPARE(m_viewModel->newShortcutUrl(), editing ? u"https://example.org"_s : QString());
    QCOMPARE(m_viewModel->selectedShortcut().has_value(), editing);

    // The next editor opens on the same form, with no recording running.
    m_viewModel->setIsAddingShortcut(true);
    QTRY_VERIFY(sheet(u"addSheet"_s)->isExposed());
    m_scene->settle(50);
    QVERIFY(shows(inSheet(u"addSheet"_s, u"startRecordingButton"_s)));
}

void ShortcutEditorTest::conflictNamesShowAsWrittenOnOneLine()
{
    const QString markup = u"<b>x</b><img src=\"file:///etc/passwd\">"_s;
    const QString longAddress = u"https://example.org/"_s + QString(10000, u'a');
    ShortcutService::shared().setShortcuts({
        stored(u"markup"_s, {u"Command"_s, u"J"_s}, ShortcutAction::openWebsite(markup)),
        stored(u"long"_s, {u"Command"_s, u"K"_s}, ShortcutAction::openWebsite(longAddress)),
        stored(u"app"_s, {u"Command"_s, u"L"_s},
            ShortcutAction::openApplication(u"/usr/share/applications/org.gnome.Terminal.desktop"_s)),
    });
    QVERIFY(show());
    const struct
    {
        QStringList keys;
        QString name;
    } cases[] = {
        {{u"Command"_s, u"J"_s}, markup},
        {{u"Command"_s, u"K"_s}, longAddress},
        {{u"Command"_s, u"L"_s}, u"org.gnome.Terminal.desktop"_s},
    };
    openAddSheet();
    const QString add = u"addSheet"_s;
    QQuickItem *section = inSheet(add, u"conflictSection"_s);
    const qreal oneLine = [&] {
        m_viewModel->setNewShortcutKeys({u"Command"_s, u"C"_s});
        m_viewModel->saveNewShortcut();
        m_scene->settle(300);
        return inSheet(add, u"conflictDetail"_s)->height();
    }();
    const qreal sectionHeight = section->height();
    for (const auto &c : cases) {
        m_viewModel->setNewShortcutKeys(c.keys);
        m_viewModel->saveNewShortcut();
        m_scene->settle(50);
        QQuickItem *detail = inSheet(add, u"conflictDetail"_s);
        QCOMPARE(detail->property("text").toString(), u"It already runs: "_s + c.name);
        QCOMPARE(detail->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(detail->height(), oneLine);
        QCOMPARE(section->height(), sectionHeight);
        // The line stays inside the card, cut short when it is too long.
        QVERIFY(detail->mapToItem(section, QPointF(detail->width(), 0)).x() <= section->width());
    }

    // The form's own address, as long and as marked up, stays on its line inside the card.
    m_viewModel->setActionType(ActionType::website);
    m_viewModel->setNewShortcutUrl(longAddress + markup);
    m_scene->settle(50);
    QQuickItem *card = inSheet(add, u"keyRecordingView"_s);
    QQuickItem *field = inSheet(add, u"websiteUrlField"_s);
    QQuickItem *clear = inSheet(add, u"websiteUrlClear"_s);
    QCOMPARE(field->property("text").toString(), longAddress + markup);
    QVERIFY(shows(clear));
    QVERIFY(clear->mapToItem(card, QPointF(clear->width(), 0)).x() <= card->width());
    QCOMPARE(card->width(), 580.0 - 2 * 16 - 2 * 20); // the sheet less its padding and the card's
}

void ShortcutEditorTest::editSheetShowsAndSavesTheStoredShortcut()
{
    ShortcutService::shared().setShortcuts({
        stored(u"web"_s, {u"Option"_s, u"G"_s}, ShortcutAction::openWebsite(u"https://example.org"_s)),
        stored(u"mute"_s, {u"Command"_s, u"M"_s}, ShortcutAction::systemAction(SystemActionType::mute)),
    });
    QVERIFY(show());
    m_viewModel->startEditing(u"web"_s);
    m_scene->settle(50);
    const QString edit = u"editSheet"_s;
    QTRY_VERIFY(sheet(edit)->isExposed());
    m_scene->settle(100);
    QVERIFY(!sheet(u"addSheet"_s)->isVisible());
    QCOMPARE(inSheet(edit, u"editorHeaderTitle"_s)->property("text").toString(), u"Edit Shortcut"_s);
    QCOMPARE(inSheet(edit, u"editorHeaderIcon"_s)->property("name").toString(), u"pencil.circle.fill"_s);
    QCOMPARE(inSheet(edit, u"recordingTitle"_s)->property("text").toString(), u"Edit Shortcut"_s);
    QVERIFY(inSheet(edit, u"saveButton"_s)->isEnabled());

    // The address is the form's: typed into at once, cleared by its button, kept across kinds.
    QQuickItem *field = inSheet(edit, u"websiteUrlField"_s);
    QVERIFY(shows(field));
    QCOMPARE(field->property("text").toString(), u"https://example.org"_s);
    QVERIFY(UiTest::Scene::click(field));
    QTest::keyClick(sheet(edit), Qt::Key_End);
    type(sheet(edit), "/a");
    m_scene->settle(30);
    QCOMPARE(m_viewModel->newShortcutUrl(), u"https://example.org/a"_s);
    QVERIFY(UiTest::Scene::click(inSheet(edit, u"websiteUrlClear"_s)));
    m_scene->settle(30);
    QCOMPARE(m_viewModel->newShortcutUrl(), QString());
    QVERIFY(!shows(inSheet(edit, u"websiteUrlClear"_s)));
    QVERIFY(!inSheet(edit, u"saveButton"_s)->isEnabled());
    type(sheet(edit), "https://example.net");
    QVERIFY(UiTest::Scene::click(inSheet(edit, u"actionType-systemAction"_s)));
    m_scene->settle(50);
    QVERIFY(!shows(inSheet(edit, u"websiteAddressSection"_s)));
    QCOMPARE(m_viewModel->newShortcutUrl(), u"https://example.net"_s);

    // Saved with its own combination: not a conflict with itself; back at the end, anew.
    QVERIFY(UiTest::Scene::click(inSheet(edit, u"systemAction-sleep"_s)));
    QVERIFY(UiTest::Scene::click(inSheet(edit, u"saveButton"_s)));
    m_scene->settle(50);
    QTRY_VERIFY(!sheet(edit)->isVisible());
    const QJsonArray list = storedJson(*m_sim);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toObject().value(u"id"_s).toString(), u"mute"_s);
    const QJsonObject saved = list.at(1).toObject();
    QVERIFY(saved.value(u"id"_s).toString() != u"web");
    QCOMPARE(saved.value(u"keys"_s).toArray(), (QJsonArray{u"Option"_s, u"G"_s}));
    QCOMPARE(saved.value(u"action"_s).toObject(),
        (QJsonObject{{u"type"_s, u"systemAction"_s}, {u"systemActionType"_s, u"sleep"_s}}));
    QCOMPARE(saved.value(u"usageCount"_s).toInt(), 0);
}

void ShortcutEditorTest::gridTakesTheColumnsItsWidthHolds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("250 points") << 250 << 1;
    QTest::newRow("600 points") << 600 << 4;
}

void ShortcutEditorTest::gridTakesTheColumnsItsWidthHolds()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QVERIFY(show(kSelectorScene, QSize(width, 400)));
    QQuickItem *selector = m_scene->item(u"selector"_s);
    QVERIFY(selector);
    QCOMPARE(selector->width(), qreal(width));
    int grids = 0;
    for (QQuickItem *item : drawnItems(selector)) {
        if (item->objectName() != u"systemActionGrid")
            continue;
        ++grids;
        QCOMPARE(item->property("columns").toInt(), columns);
    }
    QCOMPARE(grids, 2);
    // Each button as wide as its column, never under 120 points; side by side up to the count.
    QList<qreal> lefts;
    for (const char *action : {"volumeUp", "volumeDown", "mute"}) {
        QQuickItem *button = findDrawn(selector, u"systemAction-"_s + QLatin1String(action));
        QVERIFY(button);
        QVERIFY(button->width() >= 120);
        lefts.append(button->mapToItem(selector, QPointF(0, 0)).x());
    }
    QCOMPARE(lefts[1] > lefts[0], columns > 1);
    QCOMPARE(lefts[2] > lefts[1], columns > 2);
}

// A string table whose prompt of the address field is markup naming an image on a local
// server: the prompt shows the markup as it is written, and nothing connects to the server,
// neither from the prompt nor from an image that the screens' engine is asked to fetch.
void ShortcutEditorTest::markupInATableIsShownAsTextAndFetchesNothing()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    const QString picture = u"http://127.0.0.1:%1/pixel.png"_s.arg(server.serverPort());
    const QString markup = u"<b>Address</b><img src=\"%1\">"_s.arg(picture);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(u"strings/en.lproj"_s)));
    QFile table(root.filePath(u"strings/en.lproj/Localizable.strings"_s));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(
        u"\"website.url.placeholder\" = \"%1\";\n"_s.arg(QString(markup).replace(u'"', u"\\\""_s)).toUtf8());
    table.close();
    m_sim->resources().setRoot(root.path());

    QVERIFY(show());
    openAddSheet();
    m_viewModel->setActionType(ActionType::website);
    m_scene->settle(300);
    QQuickItem *prompt = inSheet(u"addSheet"_s, u"websiteUrlPlaceholder"_s);
    QVERIFY(shows(prompt));
    QCOMPARE(prompt->property("text").toString(), markup);
    QCOMPARE(prompt->property("textFormat").toInt(), int(Qt::PlainText));

    QQmlComponent component(m_scene->view().engine());
    component.setData(u"import QtQuick\nImage { source: \"%1\" }\n"_s.arg(picture).toUtf8(), QUrl());
    const std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    QTRY_COMPARE(image->property("status").toInt(), 3); // Image.Error
    m_scene->settle(200);
    QCOMPARE(connections, 0);
}

QTEST_MAIN(ShortcutEditorTest)
#include "shortcuteditortest.moc"
