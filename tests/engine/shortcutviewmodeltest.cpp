#include "enginetestsupport.h"

#include "engine/keyrecorder.h"
#include "engine/shortcutlistmodel.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"
#include "platform/linux/linuxdesktopkeys.h"
#include "platform/sim/simkeymonitors.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using ConflictType = ShortcutViewModel::ConflictType;
using ActionType = ShortcutViewModel::ActionType;

namespace {
using EngineTest::Posts;

// The id is given by hand rather than generated, so a test can name the shortcut it expects in a
// conflict or in the list order.
Shortcut stored(const QString &id, const QStringList &keys, const ShortcutAction &action, bool enabled = true,
    qint64 uses = 0)
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = action;
    s.isEnabled = enabled;
    s.usageCount = uses;
    return s;
}

// The two constants are of different kinds, an application and a website, so a value taken from
// the wrong form field shows up as an unequal action.
const ShortcutAction kTerminal
    = ShortcutAction::openApplication(u"/usr/share/applications/org.gnome.Terminal.desktop"_s);
const ShortcutAction kExample = ShortcutAction::openWebsite(u"https://example.org/"_s);

KeyMonitors::Event keyDown(quint16 code, quint64 flags)
{
    return {KeyMonitors::Event::Type::keyDown, code, flags, false};
}
} // namespace

class ShortcutViewModelTest : public QObject
{
    Q_OBJECT

private:
    // Not owned. Qt Test calls init before each test function and each data row, so the pointer is
    // fresh every time and must not be kept from one test to the next.
    SimPlatform *m_sim = nullptr;

    // Three stored shortcuts, then a view model over them.
    std::unique_ptr<ShortcutViewModel> modelOverStoredList()
    {
        // Stored before the model is built, because a later setShortcuts would not reach the model
        // without a notification. The values matter to the tests: the first entry is disabled with
        // 5 uses, so an edit can be seen to reset both, and the keys of the last, joined without a
        // separator, spell CommandF10, the same as Command, F10.
        ShortcutService::shared().setShortcuts({
            stored(u"k"_s, {u"Command"_s, u"K"_s}, kTerminal, false, 5),
            stored(u"j"_s, {u"Command"_s, u"Shift"_s, u"J"_s}, kExample),
            stored(u"f1-0"_s, {u"Command"_s, u"F1"_s, u"0"_s},
                ShortcutAction::systemAction(SystemActionType::mute)),
        });
        return std::make_unique<ShortcutViewModel>();
    }

    // Read from the service, not from the model's copy, so the order checked is the stored one.
    QStringList storedIds() const
    {
        QStringList ids;
        for (const Shortcut &s : ShortcutService::shared().shortcuts())
            ids.append(s.id);
        return ids;
    }

private slots:
    void init() { m_sim = &SimPlatform::install(); }

    // The rows pin down that keys are compared name by name and in order. A reserved combination
    // expects an empty id, since no stored shortcut is behind it.
    void newCombinationsAreCheckedForConflicts_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<ConflictType>("conflict");
        QTest::addColumn<QString>("conflictingId");
        QTest::newRow("reserved Command, C")
            << QStringList{u"Command"_s, u"C"_s} << ConflictType::system << QString();
        QTest::newRow("reserved Command, Tab")
            << QStringList{u"Command"_s, u"Tab"_s} << ConflictType::system << QString();
        QTest::newRow("Shift, Command, C is free")
            << QStringList{u"Shift"_s, u"Command"_s, u"C"_s} << ConflictType::none << QString();
        // The order counts for reserved combinations too: Command, C is refused, while the same
        // two names turned round are free.
        QTest::newRow("C, Command is free")
            << QStringList{u"C"_s, u"Command"_s} << ConflictType::none << QString();
        QTest::newRow("taken by another shortcut")
            << QStringList{u"Command"_s, u"K"_s} << ConflictType::app << u"k"_s;
        QTest::newRow("same names in another order are free")
            << QStringList{u"Shift"_s, u"Command"_s, u"J"_s} << ConflictType::none << QString();
        // Joined as plain text, both combinations would read CommandF10, so a comparison of joined
        // names would report a conflict with f1-0 here.
        QTest::newRow("Command, F10 is not Command, F1, 0")
            << QStringList{u"Command"_s, u"F10"_s} << ConflictType::none << QString();
        QTest::newRow("Command, F1, 0 itself")
            << QStringList{u"Command"_s, u"F1"_s, u"0"_s} << ConflictType::app << u"f1-0"_s;
        // The same trap with a single name: CommandK is one element, the stored shortcut has the
        // two elements Command and K.
        QTest::newRow("one name spelling a pair")
            << QStringList{u"CommandK"_s} << ConflictType::none << QString();
    }

    void newCombinationsAreCheckedForConflicts()
    {
        QFETCH(QStringList, keys);
        QFETCH(ConflictType, conflict);
        QFETCH(QString, conflictingId);
        const auto model = modelOverStoredList();
        // Created after the list is stored, so the count covers the save alone.
        Posts changed(m_sim->notificationCenter(), kShortcutsChangedNotification);
        model->setIsAddingShortcut(true);
        model->setNewShortcutKeys(keys);
        // A system action needs neither a path nor an address, which leaves a conflict as the one
        // reason for these saves to be refused.
        model->setActionType(ActionType::systemAction);
        model->saveNewShortcut();
        QCOMPARE(model->conflictType(), conflict);
        QCOMPARE(model->showConflictAlert(), conflict != ConflictType::none);
        QCOMPARE(model->conflictingShortcut() ? model->conflictingShortcut()->id : QString(), conflictingId);
        const bool saved = conflict == ConflictType::none;
        QCOMPARE(ShortcutService::shared().shortcuts().size(), saved ? 4 : 3);
        // A successful save is expected to post the notification twice, a refused one not at all.
        QCOMPARE(changed.count(), saved ? 2 : 0);
        // A saved form is reset; a refused one stays as it was.
        QCOMPARE(model->newShortcutKeys(), saved ? QStringList() : keys);
        QCOMPARE(model->isAddingShortcut(), !saved);
        if (saved) {
            // A new shortcut goes to the end of the stored list, and the model's own copy has
            // followed by the time saveNewShortcut returns.
            QCOMPARE(ShortcutService::shared().shortcuts().last().keys, keys);
            QCOMPARE(model->shortcuts().size(), 4);
        }
    }

    // The desktop's own combinations are refused like the system's; the Command forms stay
    // reserved on every desktop.
    void theDesktopsOwnCombinationsAreReserved_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("onLinux");
        QTest::addColumn<bool>("simulated");
        QTest::newRow("Ctrl+C") << QStringList{u"Control"_s, u"C"_s} << true << false;
        QTest::newRow("Ctrl+Z") << QStringList{u"Control"_s, u"Z"_s} << true << false;
        QTest::newRow("Ctrl+A") << QStringList{u"Control"_s, u"A"_s} << true << false;
        QTest::newRow("Alt+Tab") << QStringList{u"Option"_s, u"Tab"_s} << true << false;
        QTest::newRow("Super+C") << QStringList{u"Command"_s, u"C"_s} << true << true;
        QTest::newRow("Super+Tab") << QStringList{u"Command"_s, u"Tab"_s} << true << true;
        QTest::newRow("Ctrl+Alt+C is free")
            << QStringList{u"Control"_s, u"Option"_s, u"C"_s} << false << false;
        QTest::newRow("Ctrl+Tab is free") << QStringList{u"Control"_s, u"Tab"_s} << false << false;
        QTest::newRow("Alt+C is free") << QStringList{u"Option"_s, u"C"_s} << false << false;
        QTest::newRow("Ctrl+K is free") << QStringList{u"Control"_s, u"K"_s} << false << false;
    }

    void theDesktopsOwnCombinationsAreReserved()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, onLinux);
        QFETCH(bool, simulated);
        for (const bool linuxDesktop : {true, false}) {
            m_sim = &SimPlatform::install();
            if (linuxDesktop)
                m_sim->setDesktopKeys(std::make_unique<LinuxDesktopKeys>());
            const bool reserved = linuxDesktop ? onLinux : simulated;
            ShortcutViewModel model;
            model.setNewShortcutKeys(keys);
            model.setActionType(ActionType::systemAction);
            model.saveNewShortcut();
            QCOMPARE(model.conflictType(), reserved ? ConflictType::system : ConflictType::none);
            QCOMPARE(model.showConflictAlert(), reserved);
            QVERIFY(!model.conflictingShortcut());
            QCOMPARE(ShortcutService::shared().shortcuts().size(), reserved ? 0 : 1);
        }
    }

    // What the form stores is what a firing opens; an address that would never open is refused
    // at save, with the reason shown until the address changes.
    void typedAddressesAreStoredAsTheyOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("storedUrl"); // empty: refused
        QTest::newRow("host name") << u"example.org"_s << u"https://example.org"_s;
        QTest::newRow("host, path with a space, query")
            << u"example.org/a b?q=1"_s << u"https://example.org/a%20b?q=1"_s;
        QTest::newRow("full address") << u"http://example.org/x"_s << u"http://example.org/x"_s;
        QTest::newRow("another scheme") << u"ftp://x"_s << QString();
        QTest::newRow("blanks only") << u"  "_s << QString();
    }

    void typedAddressesAreStoredAsTheyOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, storedUrl);
        ShortcutViewModel model;
        QSignalSpy alert(&model, &ShortcutViewModel::showUrlAlertChanged);
        model.setNewShortcutKeys({u"Control"_s, u"Option"_s, u"W"_s});
        model.setActionType(ActionType::website);
        model.setNewShortcutUrl(typed);
        model.saveNewShortcut();
        ShortcutService &service = ShortcutService::shared();
        QCOMPARE(model.conflictType(), ConflictType::none);
        if (storedUrl.isEmpty()) {
            QVERIFY(service.shortcuts().isEmpty());
            QVERIFY(!m_sim->simDefaults().contains(kShortcutsDefaultsKey));
            QVERIFY(model.showUrlAlert());
            QCOMPARE(model.newShortcutUrl(), typed);
            model.setNewShortcutUrl(typed + u"/"_s);
            QVERIFY(!model.showUrlAlert());
            QCOMPARE(alert.count(), 2);
            return;
        }
        QVERIFY(!model.showUrlAlert());
        QCOMPARE(alert.count(), 0);
        QCOMPARE(service.shortcuts().size(), 1);
        QCOMPARE(service.shortcuts().first().action, ShortcutAction::openWebsite(storedUrl));
        // A copy: a firing changes the list its entry lives in.
        service.executeShortcut(Shortcut(service.shortcuts().first()));
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(m_sim->simWorkspace().openedUrls(), QStringList{storedUrl});
    }

    // A shortcut stored before addresses were checked is mended by an edit, not refused.
    void anEditStoresTheOldAddressAsItOpens()
    {
        ShortcutService::shared().setShortcuts(
            {stored(u"w"_s, {u"Command"_s, u"K"_s}, ShortcutAction::openWebsite(u"example.org"_s))});
        ShortcutViewModel model;
        model.startEditing(u"w"_s);
        m_sim->simQueue().runUntilIdle();
        model.saveEditedShortcut();
        QCOMPARE(ShortcutService::shared().shortcuts().size(), 1);
        QCOMPARE(ShortcutService::shared().shortcuts().first().action,
            ShortcutAction::openWebsite(u"https://example.org"_s));
    }

    void aConflictNamedOnceStaysNamedUntilTheNextConflict()
    {
        const auto model = modelOverStoredList();
        model->setNewShortcutKeys({u"Command"_s, u"K"_s});
        model->saveNewShortcut();
        QCOMPARE(model->conflictType(), ConflictType::app);
        model->setNewShortcutKeys({u"Command"_s, u"L"_s});
        model->saveNewShortcut(); // free keys, but no application path: refused without a conflict
        QCOMPARE(model->conflictType(), ConflictType::none);
        QVERIFY(!model->showConflictAlert());
        // The type is back to none, yet the earlier shortcut is still named. Code that reads
        // conflictingShortcut must therefore look at conflictType first.
        QCOMPARE(model->conflictingShortcut()->id, u"k"_s);
        QCOMPARE(ShortcutService::shared().shortcuts().size(), 3);
        // A reserved combination has no shortcut to name, so this is what finally clears the old
        // one.
        model->setNewShortcutKeys({u"Command"_s, u"Q"_s});
        model->saveNewShortcut();
        QCOMPARE(model->conflictType(), ConflictType::system);
        QVERIFY(!model->conflictingShortcut());
    }

    // Whatever listens to the conflict (a screen, say) may edit the list before the conflicting
    // shortcut is named: the one named is still the one that conflicted.
    void aListenerEditingTheListDoesNotSpoilTheConflict()
    {
        const auto model = modelOverStoredList();
        // The slot runs inside checkConflict, at the moment the type changes. It removes j, not
        // the conflicting k, and saveShortcuts makes the model reload its list while the check is
        // still under way. A reference or iterator into the old list, kept across the signal,
        // would be stale afterwards.
        connect(model.get(), &ShortcutViewModel::conflictTypeChanged, this, [] {
            ShortcutService &service = ShortcutService::shared();
            QList<Shortcut> list = service.shortcuts();
            list.removeIf([](const Shortcut &s) { return s.id == u"j"_s; });
            service.setShortcuts(std::move(list));
            service.saveShortcuts();
        });
        model->setNewShortcutKeys({u"Command"_s, u"K"_s});
        model->checkConflict();
        QCOMPARE(model->conflictType(), ConflictType::app);
        QCOMPARE(model->shortcuts().size(), 2);
        QVERIFY(model->conflictingShortcut());
        // With j gone, k is still first in the reloaded list, so the comparison is between the
        // named shortcut and its stored twin.
        QVERIFY(sameShortcutContent(*model->conflictingShortcut(), model->shortcuts().first()));
    }

    void anEditReplacesTheShortcutWithANewOne()
    {
        const auto model = modelOverStoredList();
        // A copy, since the save below removes this entry from the list it comes from.
        const Shortcut edited = model->shortcuts().first();
        Posts changed(m_sim->notificationCenter(), kShortcutsChangedNotification);
        model->startEditing(edited);
        // startEditing writes its console line at once but opens the editor in a queued turn,
        // hence the check on both sides of runUntilIdle.
        QVERIFY(!model->isEditingShortcut());
        QCOMPARE(m_sim->simConsole().lines().last(), u"开始编辑快捷键: k"_s);
        m_sim->simQueue().runUntilIdle();
        QVERIFY(model->isEditingShortcut());
        QCOMPARE(model->newShortcutAppPath(), kTerminal.path());

        model->saveEditedShortcut(); // its own keys are no conflict
        QCOMPARE(model->conflictType(), ConflictType::none);
        // Twice the two posts of a plain new save.
        QCOMPARE(changed.count(), 4);
        const QList<Shortcut> &list = ShortcutService::shared().shortcuts();
        QCOMPARE(list.size(), 3);
        // The old entry is gone and its replacement sits at the end, so k, j, f1-0 becomes j,
        // f1-0, new. An edit does not keep the shortcut's place.
        QCOMPARE(storedIds().mid(0, 2), (QStringList{u"j"_s, u"f1-0"_s}));
        const Shortcut &replacement = list.last();
        // Keys and action carry over, but the id, the count (5 to 0) and the enabled flag (off to
        // on) do not. Anything that remembers a shortcut by id loses it after an edit.
        QVERIFY(replacement.id != edited.id);
        QCOMPARE(replacement.keys, edited.keys);
        QCOMPARE(replacement.action, edited.action);
        QCOMPARE(replacement.usageCount, 0);
        QVERIFY(replacement.isEnabled);
        QVERIFY(!model->isEditingShortcut());
        QVERIFY(!model->selectedShortcut());
        QCOMPARE(model->shortcuts().last().id, replacement.id);
    }

    void anEditWhoseSheetWasClosedConflictsWithItself()
    {
        const auto model = modelOverStoredList();
        model->startEditing(u"j"_s);
        m_sim->simQueue().runUntilIdle();
        // Closing the sheet clears the editing flag but leaves the selection and the form filled.
        // The shortcut's own keys are exempt from the conflict check while the flag is set, so the
        // save that follows is refused by j itself.
        model->setIsEditingShortcut(false); // the sheet closed without saving
        model->saveEditedShortcut();
        QCOMPARE(model->conflictType(), ConflictType::app);
        QCOMPARE(model->conflictingShortcut()->id, u"j"_s);
        QCOMPARE(storedIds(), (QStringList{u"k"_s, u"j"_s, u"f1-0"_s}));
        // An unknown id changes nothing: the earlier selection stays.
        model->startEditing(u"no such id"_s);
        QCOMPARE(model->selectedShortcut()->id, u"j"_s);
    }

    // The refused rows fill in the field of the other kind, so falling back to that field would
    // wrongly save. The rows with both fields filled show that the chosen kind decides which one
    // is used.
    void theChosenKindsValueIsWhatASaveUses_data()
    {
        QTest::addColumn<ActionType>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("saved");
        QTest::newRow("application without a path")
            << ActionType::application << QString() << u"https://a.example/"_s << false;
        QTest::newRow("website without an address")
            << ActionType::website << u"/bin/true"_s << QString() << false;
        QTest::newRow("application") << ActionType::application << u"/bin/true"_s << u"https://a.example/"_s
                                     << true;
        QTest::newRow("website") << ActionType::website << u"/bin/true"_s << u"https://a.example/"_s << true;
        QTest::newRow("system action") << ActionType::systemAction << QString() << QString() << true;
    }

    void theChosenKindsValueIsWhatASaveUses()
    {
        QFETCH(ActionType, kind);
        QFETCH(QString, path);
        QFETCH(QString, url);
        QFETCH(bool, saved);
        ShortcutViewModel model;
        model.setNewShortcutKeys({u"Control"_s, u"T"_s});
        model.setActionType(kind);
        model.setNewShortcutAppPath(path);
        model.setNewShortcutUrl(url);
        // Set in all rows, though it should count in the system action row alone.
        model.setSelectedSystemAction(SystemActionType::volumeUp);
        model.saveNewShortcut();
        // A missing value is refused silently, with no conflict and no alert.
        QCOMPARE(model.conflictType(), ConflictType::none);
        QVERIFY(!model.showConflictAlert());
        QCOMPARE(ShortcutService::shared().shortcuts().size(), saved ? 1 : 0);
        if (!saved)
            return;
        const ShortcutAction expected = kind == ActionType::application
            ? ShortcutAction::openApplication(path)
            : kind == ActionType::website ? ShortcutAction::openWebsite(url)
                                          : ShortcutAction::systemAction(SystemActionType::volumeUp);
        QCOMPARE(ShortcutService::shared().shortcuts().first().action, expected);
        // After a save the form returns to its defaults: application, lockScreen and empty texts.
        QCOMPARE(model.actionType(), ActionType::application);
        QCOMPARE(model.selectedSystemAction(), SystemActionType::lockScreen);
        QVERIFY(model.newShortcutAppPath().isEmpty() && model.newShortcutUrl().isEmpty());
    }

    void editingAnotherKindKeepsTheOtherKindsValue()
    {
        const auto model = modelOverStoredList();
        model->startEditing(u"k"_s);
        m_sim->simQueue().runUntilIdle();
        model->setIsEditingShortcut(false);
        model->startEditing(u"j"_s);
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(model->actionType(), ActionType::website);
        // Loading j, a website, fills in the address and leaves the path that k brought in. The
        // save must then go by the kind, or the leftover path would turn j into an application
        // shortcut.
        QCOMPARE(model->newShortcutAppPath(), kTerminal.path());
        model->saveEditedShortcut();
        QCOMPARE(ShortcutService::shared().shortcuts().last().action, kExample);
    }

    void recordedCombinationsFillTheForm()
    {
        // Set before recording starts, because startRecording is what hands the id to the
        // recorder.
        ShortcutService::shared().setActiveBluetoothDeviceId(u"bt_AA:BB"_s);
        ShortcutViewModel model;
        model.setNewShortcutKeys({u"Option"_s, u"G"_s});
        Posts updated(m_sim->notificationCenter(), kShortcutKeysUpdatedNotification);
        SimKeyMonitors &monitors = m_sim->simKeyMonitors();

        // Started and stopped without a key: the form keeps its keys.
        model.startRecording();
        QVERIFY(model.isRecordingKeys());
        QCOMPARE(KeyRecorder::shared().bluetoothDeviceId(), std::optional(u"bt_AA:BB"_s));
        QVERIFY(m_sim->simConsole().lines().contains(
            u"ShortcutViewModel - 设置KeyRecorder的蓝牙设备ID: bt_AA:BB"_s));
        model.stopRecording();
        QVERIFY(!model.isRecordingKeys());
        QCOMPARE(model.newShortcutKeys(), (QStringList{u"Option"_s, u"G"_s}));

        model.startRecording();
        QVERIFY(monitors.injectLocal(keyDown(EngineTest::codeOf(u"K"_s), KeyEvent::kFlagCommand)));
        // The monitor takes the key at once, but the form changes in the queued turn.
        QCOMPARE(model.newShortcutKeys(), (QStringList{u"Option"_s, u"G"_s}));
        m_sim->simQueue().runUntilIdle();
        const QStringList commandK{u"Command"_s, u"K"_s};
        QCOMPARE(model.newShortcutKeys(), commandK);
        QCOMPARE(updated.payloads(), (QList<QVariantMap>{{{u"keys"_s, commandK}}}));

        model.stopRecording();
        QCOMPARE(monitors.localMonitorCount(), 0);
        // With the monitor removed nobody takes the event. The queue is still run afterwards, to
        // show that no late update was left waiting in it.
        QVERIFY(!monitors.injectLocal(keyDown(EngineTest::codeOf(u"J"_s), KeyEvent::kFlagCommand)));
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(model.newShortcutKeys(), commandK);
        QCOMPARE(updated.count(), 1);
    }

    void onlyAListOfTextsIsTakenAsKeys_data()
    {
        QTest::addColumn<QVariant>("keys");
        QTest::addColumn<QStringList>("taken");
        const QStringList shiftX{u"Shift"_s, u"X"_s};
        QTest::newRow("string list") << QVariant(shiftX) << shiftX;
        QTest::newRow("list of texts") << QVariant(QVariantList{u"Shift"_s, u"X"_s}) << shiftX;
        // One element that is not a text refuses the whole list. QVariant could convert 7 to a
        // text, so the check has to be on the type, not on convertibility.
        QTest::newRow("list with a number") << QVariant(QVariantList{u"Shift"_s, 7}) << QStringList{u"Old"_s};
        QTest::newRow("a text") << QVariant(u"Shift"_s) << QStringList{u"Old"_s};
        QTest::newRow("missing") << QVariant() << QStringList{u"Old"_s};
        // An empty list does not wipe the keys already in the form.
        QTest::newRow("empty") << QVariant(QStringList()) << QStringList{u"Old"_s};
    }

    void onlyAListOfTextsIsTakenAsKeys()
    {
        QFETCH(QVariant, keys);
        QFETCH(QStringList, taken);
        ShortcutViewModel model;
        model.setNewShortcutKeys({u"Old"_s});
        model.startRecording();
        QVariantMap payload{{u"deviceId"_s, u""_s}};
        // An invalid QVariant stands for a payload without the entry, so nothing is inserted for
        // it.
        if (keys.isValid())
            payload.insert(u"keys"_s, keys);
        // Posted directly in place of the recorder, which allows payloads of any shape.
        m_sim->notificationCenter().post(kKeyRecorderKeysChangedNotification, payload);
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(model.newShortcutKeys(), taken);
    }

    void theListCopyFollowsTheNotification()
    {
        ShortcutViewModel model;
        QSignalSpy spy(&model, &ShortcutViewModel::shortcutsChanged);
        ShortcutService &service = ShortcutService::shared();
        service.setShortcuts({stored(u"a"_s, {u"Command"_s, u"A"_s}, kExample)});
        // Storing a list is silent; the model still shows its old copy until the notification is
        // posted.
        QVERIFY(model.shortcuts().isEmpty());
        m_sim->notificationCenter().post(kShortcutsChangedNotification);
        m_sim->notificationCenter().post(kShortcutsChangedNotification);
        // Two posts, one signal: the second finds the list unchanged and is not announced again.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model.shortcuts().size(), 1);
        // Read as QML sees it, where a shortcut is a map with its own entry names, such as
        // shortcutId for the id.
        const QVariantMap row = model.property("shortcuts").toList().value(0).toMap();
        QCOMPARE(row.value(u"shortcutId"_s), QVariant(u"a"_s));
        QCOMPARE(row.value(u"url"_s), QVariant(kExample.url()));
    }

    // What QML reads and writes goes through the meta-object.
    void qmlWritesAndReads()
    {
        ShortcutViewModel model;
        QSignalSpy systemAction(&model, &ShortcutViewModel::selectedSystemActionChanged);
        QVERIFY(model.setProperty("selectedSystemAction", u"volumeUp"_s));
        QCOMPARE(model.selectedSystemAction(), SystemActionType::volumeUp);
        // An unknown name is ignored: the old value stays and the signal count below remains at 1.
        // The result is not checked, since setProperty tells whether the value could be passed on,
        // not whether the setter accepted it.
        model.setProperty("selectedSystemAction", u"selfDestruct"_s);
        QCOMPARE(model.property("selectedSystemAction"), QVariant(u"volumeUp"_s));
        QCOMPARE(systemAction.count(), 1);
        QVERIFY(model.setProperty("actionType", QVariant::fromValue(ActionType::website)));
        QCOMPARE(model.actionType(), ActionType::website);
        QVERIFY(model.setProperty("newShortcutUrl", u"https://b.example/"_s));
        QVERIFY(!model.setProperty("newShortcutKeys", QStringList{u"A"_s})); // the screens only read it
        // The missing optional shortcut reaches QML as a null value.
        QVERIFY(model.property("selectedShortcut").isNull());
        QCOMPARE(model.property("conflictType").value<ConflictType>(), ConflictType::none);
    }

    void aModelThatGoesAwayEndsItsRecording()
    {
        // Held by pointer so that the test chooses when the model is destroyed, with a recording
        // running and an edit still queued.
        auto model = std::make_unique<ShortcutViewModel>();
        model->startRecording();
        model->startEditing(stored(u"x"_s, {u"A"_s}, kExample));
        QCOMPARE(m_sim->simKeyMonitors().localMonitorCount(), 1);
        model.reset();
        // The recorder is shared and outlives the model, so the model must stop it on the way out,
        // or the key monitor would stay installed.
        QCOMPARE(m_sim->simKeyMonitors().localMonitorCount(), 0);
        QVERIFY(!KeyRecorder::shared().isRecording());
        m_sim->simQueue().runUntilIdle(); // the queued turn of startEditing finds no model
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(ShortcutViewModelTest)
#include "shortcutviewmodeltest.moc"
