#include "engine/shortcutviewmodel.h"

#include "engine/keynames.h"
#include "engine/keyrecorder.h"
#include "engine/shortcutlistmodel.h"
#include "engine/shortcutservice.h"
#include "engine/webaddress.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/desktopkeys.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"

#include <QPointer>
#include <QStringBuilder>

#include <algorithm>

using ConsoleLines::say;

namespace {
bool sameOptionalShortcut(const std::optional<Shortcut> &a, const std::optional<Shortcut> &b)
{
    return a.has_value() == b.has_value() && (!a || sameShortcutContent(*a, *b));
}

QVariant shortcutValue(const std::optional<Shortcut> &shortcut)
{
    // An empty shortcut reaches QML as null, not undefined, so bindings can compare it with null.
    return shortcut ? QVariant(shortcutToVariantMap(*shortcut)) : QVariant::fromValue(nullptr);
}

// Reports whether the field changed. The setters emit on true only, which keeps a two-way binding
// from echoing the same value back and forth.
template <class T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// "keys" as a list of strings, as the recorder posts it or as any list whose entries are all text.
std::optional<QStringList> stringListOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    // One entry that is not a string rejects the whole list, while an empty list is still a valid
    // result, distinct from nullopt.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(entry.toString());
    }
    return list;
}
} // namespace

ShortcutViewModel::ShortcutViewModel(QObject *parent)
    : QObject(parent)
    , m_shortcutService(ShortcutService::shared())
{
    m_shortcuts = m_shortcutService.shortcuts();
    NotificationCenter &center = Platform::current().notificationCenter();
    // The lambdas hold a bare this; passing this as the observer as well is what lets the
    // destructor remove them before that pointer goes stale.
    center.addObserver(
        kShortcutsChangedNotification, [this](const QVariantMap &) { handleShortcutsChanged(); }, this);
    center.addObserver(
        kKeyRecordedNotification, [this](const QVariantMap &info) { handleKeyRecorded(info); }, this);
}

ShortcutViewModel::~ShortcutViewModel()
{
    // QML may let go of the model after the platform is gone at exit.
    if (!Platform::isInstalled())
        return;
    Platform::current().notificationCenter().removeObservers(this);
    // A recording nobody can stop any more would keep swallowing this application's keys and
    // recording those of the others.
    if (m_isRecordingKeys && SharedInstances::exists<KeyRecorder>())
        KeyRecorder::shared().stopRecording();
}

QList<QStringList> ShortcutViewModel::systemShortcuts()
{
    QList<QStringList> reserved;
    for (const char *key : {"C", "V", "X", "Z", "Q", "W", "S", "P", "O", "N", "F", "A", "Tab"})
        reserved.append({QStringLiteral("Command"), QString::fromLatin1(key)});
    reserved.append(Platform::current().desktopKeys().reservedCombinations());
    return reserved;
}

void ShortcutViewModel::checkConflict()
{
    if (m_newShortcutKeys.isEmpty()) {
        // m_conflictingShortcut keeps its last value when there is no conflict, so it has meaning
        // only while the type is app.
        setConflictType(ConflictType::none);
        setShowConflictAlert(false);
        return;
    }
    // Key lists compare name by name in recorded order: joined without a separator, Command,
    // F1, 0 and Command, F10 would be the same combination.
    if (systemShortcuts().contains(m_newShortcutKeys)) {
        // Reserved combinations are tested before the user's own list, so one found in both is
        // reported as system. The alert is raised last, when type and shortcut already agree.
        setConflictType(ConflictType::system);
        setConflictingShortcut(std::nullopt);
        setShowConflictAlert(true);
        return;
    }
    const auto match = std::find_if(m_shortcuts.cbegin(), m_shortcuts.cend(),
        [this](const Shortcut &s) { return s.keys == m_newShortcutKeys; });
    // A shortcut being edited may keep its own keys. This holds only once m_isEditingShortcut is
    // set, which startEditing defers; until then its own keys count as an app conflict.
    const bool ownKeys = match != m_shortcuts.cend() && m_isEditingShortcut && m_selectedShortcut
        && m_selectedShortcut->id == match->id;
    if (match == m_shortcuts.cend() || ownKeys) {
        setConflictType(ConflictType::none);
        setShowConflictAlert(false);
        return;
    }
    // A copy first: the setters notify, and a listener may change the list under the iterator.
    const Shortcut conflicting = *match;
    setConflictType(ConflictType::app);
    setConflictingShortcut(conflicting);
    setShowConflictAlert(true);
}

std::optional<ShortcutAction> ShortcutViewModel::formAction()
{
    switch (m_actionType) {
    case ActionType::application:
        if (m_newShortcutAppPath.isEmpty())
            return std::nullopt;
        return ShortcutAction::openApplication(m_newShortcutAppPath);
    case ActionType::website:
        if (m_newShortcutUrl.isEmpty())
            return std::nullopt;
        // Stored as it will be opened, so that a shortcut never keeps failing at every firing.
        if (const std::optional<QString> address = WebAddress::forSaving(m_newShortcutUrl))
            return ShortcutAction::openWebsite(*address);
        setShowUrlAlert(true);
        return std::nullopt;
    case ActionType::systemAction: return ShortcutAction::systemAction(m_selectedSystemAction);
    }
    return std::nullopt;
}

void ShortcutViewModel::saveNewShortcut()
{
    // Checked again here because handleKeysChanged stores keys without a check of its own. A
    // refusal below leaves the form fields as they were, so the entries can be corrected.
    checkConflict();
    if (m_conflictType != ConflictType::none || m_newShortcutKeys.isEmpty())
        return;
    const std::optional<ShortcutAction> action = formAction();
    if (!action)
        return;
    m_shortcutService.addShortcut(QStringList(m_newShortcutKeys), *action);
    resetForm();
}

void ShortcutViewModel::startEditing(const Shortcut &shortcut)
{
    say(QStringLiteral("开始编辑快捷键: ") % shortcut.id);
    setIsAddingShortcut(false);
    // Lowered now and raised again from the main queue, so that starting an edit while another is
    // open still produces a change signal, and the flag goes up after the fields are filled.
    setIsEditingShortcut(false);
    setSelectedShortcut(shortcut);
    setNewShortcutKeys(shortcut.keys);
    // Only the field for this action type is filled. The others may keep older text, which
    // formAction does not read, as it looks just at the one m_actionType selects.
    switch (shortcut.action.type()) {
    case ShortcutAction::ActionType::openApplication:
        setActionType(ActionType::application);
        setNewShortcutAppPath(shortcut.action.path());
        break;
    case ShortcutAction::ActionType::openWebsite:
        setActionType(ActionType::website);
        setNewShortcutUrl(shortcut.action.url());
        break;
    case ShortcutAction::ActionType::systemAction:
        setActionType(ActionType::systemAction);
        setSelectedSystemAction(shortcut.action.systemActionType());
        break;
    }
    // The model may be destroyed before the queued block runs; the QPointer is null then and the
    // block does nothing.
    const QPointer<ShortcutViewModel> self(this);
    Platform::current().mainQueue().async([self] {
        if (self)
            self->setIsEditingShortcut(true);
    });
}

void ShortcutViewModel::startEditing(const QString &shortcutId)
{
    const auto it = std::find_if(
        m_shortcuts.cbegin(), m_shortcuts.cend(), [&](const Shortcut &s) { return s.id == shortcutId; });
    // An unknown id is ignored. The copy matters: the setters notify, and a refresh of m_shortcuts
    // would leave a reference into it dangling.
    if (it != m_shortcuts.cend())
        startEditing(Shortcut(*it));
}

void ShortcutViewModel::saveEditedShortcut()
{
    checkConflict();
    if (m_conflictType != ConflictType::none || !m_selectedShortcut || m_newShortcutKeys.isEmpty())
        return;
    // Built before anything is removed, so an incomplete form leaves the existing shortcut in
    // place.
    const std::optional<ShortcutAction> action = formAction();
    if (!action)
        return;
    // Copied because the steps below notify, and a listener may change the selection. An edit is a
    // removal followed by an addition: the old entry leaves the service's list, that list is saved
    // and announced, then the new keys and action are added as for a new shortcut.
    const QString editedId = m_selectedShortcut->id;
    QList<Shortcut> list = m_shortcutService.shortcuts();
    list.removeIf([&](const Shortcut &s) { return s.id == editedId; });
    m_shortcutService.setShortcuts(std::move(list));
    m_shortcutService.saveShortcuts();
    Platform::current().notificationCenter().post(kShortcutsChangedNotification);
    m_shortcutService.addShortcut(QStringList(m_newShortcutKeys), *action);
    resetForm();
}

void ShortcutViewModel::resetForm()
{
    // Conflict state is not touched here; both save methods arrive with the type already at none.
    // The closing stopRecording also ends a recording that is still running.
    setNewShortcutKeys({});
    setNewShortcutAppPath(QString());
    setNewShortcutUrl(QString());
    setActionType(ActionType::application);
    setSelectedSystemAction(SystemActionType::lockScreen);
    setIsAddingShortcut(false);
    setIsEditingShortcut(false);
    setSelectedShortcut(std::nullopt);
    stopRecording();
}

void ShortcutViewModel::startRecording()
{
    say(QStringLiteral("ShortcutViewModel - 开始录制按键"));
    setIsRecordingKeys(true);
    KeyRecorder &recorder = KeyRecorder::shared();
    if (const std::optional<QString> &id = m_shortcutService.activeBluetoothDeviceId()) {
        say(QStringLiteral("ShortcutViewModel - 设置KeyRecorder的蓝牙设备ID: ") % *id);
        recorder.setBluetoothDeviceId(id);
    } else {
        say(QStringLiteral("ShortcutViewModel - 没有活动的蓝牙设备ID"));
    }
    recorder.startRecording();
    // This observer is meant to last as long as the recording: stopRecording removes it by name,
    // so the two registered in the constructor stay.
    Platform::current().notificationCenter().addObserver(
        kKeyRecorderKeysChangedNotification, [this](const QVariantMap &info) { handleKeysChanged(info); },
        this);
}

void ShortcutViewModel::stopRecording()
{
    say(QStringLiteral("ShortcutViewModel - 停止录制按键"));
    // Lowered first, so handleKeyRecorded ignores a key that arrives while the recorder is being
    // stopped.
    setIsRecordingKeys(false);
    KeyRecorder::shared().stopRecording();
    Platform::current().notificationCenter().removeObservers(this, kKeyRecorderKeysChangedNotification);
}

void ShortcutViewModel::handleShortcutsChanged() { setShortcuts(m_shortcutService.shortcuts()); }

void ShortcutViewModel::handleKeysChanged(const QVariantMap &userInfo)
{
    const std::optional<QStringList> keys = stringListOf(userInfo.value(QStringLiteral("keys")));
    if (!keys)
        return;
    Console &console = Platform::current().console();
    // Key names reach the console only when key logging is on, since they reveal what is typed.
    if (console.keyLogging())
        console.writeLine(QStringLiteral("ShortcutViewModel - 收到按键变化通知: ") % describeNames(*keys));
    const QPointer<ShortcutViewModel> self(this);
    // The list is captured by value because the block can outlive this call. An empty list is
    // dropped, so the last combination stays on the form.
    Platform::current().mainQueue().async([self, keys = *keys] {
        if (!self || keys.isEmpty())
            return;
        self->setNewShortcutKeys(keys);
        self->setIsRecordingKeys(true);
        Platform::current().notificationCenter().post(
            kShortcutKeysUpdatedNotification, {{QStringLiteral("keys"), keys}});
    });
}

void ShortcutViewModel::handleKeyRecorded(const QVariantMap &userInfo)
{
    // Acts on single keys under "key" only. The recorder's "KeyRecordedNotification" carries the
    // whole combination under "keys", which handleKeysChanged has already taken.
    const QVariant key = userInfo.value(QStringLiteral("key"));
    if (!m_isRecordingKeys || key.typeId() != QMetaType::QString)
        return;
    const QString name = key.toString();
    // Escape ends the recording and is not added itself; keys gathered so far remain.
    if (name == QLatin1String("Escape")) {
        stopRecording();
        return;
    }
    if (m_newShortcutKeys.contains(name))
        return;
    // The check follows each added key: Command alone matches no reserved entry, then Command, C
    // does and raises the alert.
    setNewShortcutKeys(m_newShortcutKeys + QStringList{name});
    checkConflict();
}

void ShortcutViewModel::setShortcuts(const QList<Shortcut> &shortcuts)
{
    // Given both ends of both lists, std::equal also compares lengths. Order counts, so the same
    // shortcuts rearranged are a change.
    const bool same = std::equal(
        m_shortcuts.cbegin(), m_shortcuts.cend(), shortcuts.cbegin(), shortcuts.cend(), sameShortcutContent);
    if (same)
        return;
    m_shortcuts = shortcuts;
    emit shortcutsChanged();
}

void ShortcutViewModel::setSelectedShortcut(const std::optional<Shortcut> &shortcut)
{
    if (sameOptionalShortcut(m_selectedShortcut, shortcut))
        return;
    m_selectedShortcut = shortcut;
    emit selectedShortcutChanged();
}

void ShortcutViewModel::setConflictingShortcut(const std::optional<Shortcut> &shortcut)
{
    if (sameOptionalShortcut(m_conflictingShortcut, shortcut))
        return;
    m_conflictingShortcut = shortcut;
    emit conflictingShortcutChanged();
}

// clang-format off
void ShortcutViewModel::setIsAddingShortcut(bool on) { if (assign(m_isAddingShortcut, on)) emit isAddingShortcutChanged(); }
void ShortcutViewModel::setIsEditingShortcut(bool on) { if (assign(m_isEditingShortcut, on)) emit isEditingShortcutChanged(); }
void ShortcutViewModel::setNewShortcutKeys(const QStringList &keys) { if (assign(m_newShortcutKeys, keys)) emit newShortcutKeysChanged(); }
void ShortcutViewModel::setNewShortcutAppPath(const QString &path) { if (assign(m_newShortcutAppPath, path)) emit newShortcutAppPathChanged(); }
void ShortcutViewModel::setShowUrlAlert(bool on) { if (assign(m_showUrlAlert, on)) emit showUrlAlertChanged(); }
// clang-format on

void ShortcutViewModel::setNewShortcutUrl(const QString &url)
{
    if (!assign(m_newShortcutUrl, url))
        return;
    // The refusal was of the address that is gone now.
    setShowUrlAlert(false);
    emit newShortcutUrlChanged();
}

// clang-format off
void ShortcutViewModel::setIsSelectingApp(bool on) { if (assign(m_isSelectingApp, on)) emit isSelectingAppChanged(); }
void ShortcutViewModel::setIsRecordingKeys(bool on) { if (assign(m_isRecordingKeys, on)) emit isRecordingKeysChanged(); }
void ShortcutViewModel::setActionType(ActionType type) { if (assign(m_actionType, type)) emit actionTypeChanged(); }
void ShortcutViewModel::setSelectedSystemAction(SystemActionType type) { if (assign(m_selectedSystemAction, type)) emit selectedSystemActionChanged(); }
void ShortcutViewModel::setShowConflictAlert(bool on) { if (assign(m_showConflictAlert, on)) emit showConflictAlertChanged(); }
void ShortcutViewModel::setConflictType(ConflictType type) { if (assign(m_conflictType, type)) emit conflictTypeChanged(); }
// clang-format on

QVariantList ShortcutViewModel::shortcutsValue() const
{
    // Built afresh at each read; the maps are copies, so changing one in QML does not alter
    // m_shortcuts.
    QVariantList list;
    for (const Shortcut &shortcut : m_shortcuts)
        list.append(shortcutToVariantMap(shortcut));
    return list;
}

QVariant ShortcutViewModel::selectedShortcutValue() const { return shortcutValue(m_selectedShortcut); }

QVariant ShortcutViewModel::conflictingShortcutValue() const { return shortcutValue(m_conflictingShortcut); }

QString ShortcutViewModel::selectedSystemActionValue() const
{
    return ShortcutAction::rawValue(m_selectedSystemAction);
}

void ShortcutViewModel::setSelectedSystemActionValue(const QString &rawValue)
{
    // Text that names no system action is ignored and the current selection stays.
    if (const std::optional<SystemActionType> type = ShortcutAction::systemActionTypeFromRawValue(rawValue))
        setSelectedSystemAction(*type);
}
