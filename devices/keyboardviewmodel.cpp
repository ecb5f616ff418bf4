// Keyboard state: the device list, the selection and its restore, the connection states, the
// monitoring switch.

#include "devices/keyboardviewmodel.h"

#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardservice.h"
#include "engine/shortcutservice.h"
#include "language/languagemanager.h"
#include "platform/accessibilitytrust.h"
#include "platform/clock.h"
#include "platform/consolelines.h"
#include "platform/platform.h"
#include "platform/userdefaults.h"
#include "theme/color.h"
#include "theme/themecolors.h"

#include <QSet>
#include <QStringBuilder>

using ConsoleLines::say;
using ConsoleLines::sayKeys;

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

UserDefaults &store() { return Platform::current().userDefaults(); }

MainQueue &queue() { return Platform::current().mainQueue(); }

} // namespace

KeyboardViewModel::KeyboardViewModel(QObject *parent)
    : QObject(parent)
    , m_deviceService(KeyboardDeviceService::shared())
{
    // Read before the first syncState, which removes the key while nothing is selected.
    const std::optional<QString> storedId = store().string(kSelectedKeyboardDeviceIdDefaultsKey);
    m_pendingRestoreId = storedId;
    setIsEnabled(true);
    setupObservers();
    checkAccessibility();
    m_refresh.startRefreshTimer();
    if (storedId) {
        Platform::current().mainQueue().after(kRestoreDelay,
            whileAlive([id = *storedId](KeyboardViewModel &self) { self.restoreSavedDevice(id); }));
    }
}

KeyboardViewModel::~KeyboardViewModel()
{
    say(QStringLiteral("KeyboardViewModel 被释放"));
    stopAllServices();
    removeObservers();
    m_refresh.invalidateTimers();
}

MainQueue::Task KeyboardViewModel::whileAlive(std::function<void(KeyboardViewModel &)> task)
{
    return ::whileAlive(*this, m_alive, std::move(task));
}

// Checks the range before the cast, since a cast alone would accept 6 and give a state that the
// switches below do not know.
std::optional<KeyboardViewModel::ConnectionState> KeyboardViewModel::connectionStateFromRaw(int raw)
{
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return ConnectionState(raw);
}

// The switch has no default, so a compiler can warn when a new state is added without a text. The
// empty return is reached only by a value outside the named states; the colour and icon switches
// below work the same way.
QString KeyboardViewModel::textKey(ConnectionState state)
{
    switch (state) {
    case ConnectionState::disconnected: return QStringLiteral("bluetooth.state.disconnected");
    case ConnectionState::connecting: return QStringLiteral("bluetooth.state.connecting");
    case ConnectionState::connected: return QStringLiteral("bluetooth.state.connected");
    case ConnectionState::unstable: return QStringLiteral("bluetooth.state.unstable");
    case ConnectionState::failed: return QStringLiteral("bluetooth.state.failed");
    case ConnectionState::sleep: return QStringLiteral("bluetooth.state.sleep");
    }
    return {};
}

QColor KeyboardViewModel::color(ConnectionState state)
{
    switch (state) {
    case ConnectionState::disconnected: return ThemeColors::warning();
    case ConnectionState::connecting: return ThemeColors::blue();
    case ConnectionState::connected: return ThemeColors::success();
    case ConnectionState::unstable: return ThemeColors::amber();
    case ConnectionState::failed: return ThemeColors::rose();
    case ConnectionState::sleep: return ThemeColors::indigo();
    }
    return {};
}

QString KeyboardViewModel::localizedName(ConnectionState state)
{
    return LanguageManager::localizedString(textKey(state));
}

QString KeyboardViewModel::iconName(ConnectionState state)
{
    switch (state) {
    case ConnectionState::disconnected: return QStringLiteral("bluetooth.slash");
    case ConnectionState::connecting: return QStringLiteral("bluetooth.circle");
    case ConnectionState::connected: return QStringLiteral("bluetooth");
    case ConnectionState::unstable: return QStringLiteral("exclamationmark.triangle");
    case ConnectionState::failed: return QStringLiteral("xmark.circle");
    case ConnectionState::sleep: return QStringLiteral("moon.zzz");
    }
    return {};
}

QString KeyboardViewModel::statusIconName(const QString &deviceId) const
{
    // A device never given a state shows the icon of a disconnected one.
    const auto it = m_connectionStatus.constFind(deviceId);
    return it == m_connectionStatus.constEnd() ? QStringLiteral("bluetooth.slash") : iconName(*it);
}

QString KeyboardViewModel::batteryIconName() const
{
    switch (m_batteryState) {
    case BatteryState::unknown:
    case BatteryState::critical: return QStringLiteral("battery.0");
    case BatteryState::low: return QStringLiteral("battery.25");
    case BatteryState::medium: return QStringLiteral("battery.50");
    case BatteryState::good: return QStringLiteral("battery.75");
    case BatteryState::full: return QStringLiteral("battery.100");
    }
    return {};
}

QVariantList KeyboardViewModel::connectedDevicesValue() const
{
    QVariantList list;
    for (const Device &device : m_connectedDevices)
        list.append(QVariantMap{{QStringLiteral("name"), device.name}, {QStringLiteral("id"), device.id}});
    return list;
}

QVariantMap KeyboardViewModel::connectionStatusValue() const
{
    QVariantMap map;
    // The state goes out as its integer, the form connectionStateFromRaw reads back.
    for (auto it = m_connectionStatus.cbegin(); it != m_connectionStatus.cend(); ++it)
        map.insert(it.key(), int(it.value()));
    return map;
}

QVariantMap KeyboardViewModel::connectionHistoryValue() const
{
    QVariantMap map;
    for (auto it = m_connectionHistory.cbegin(); it != m_connectionHistory.cend(); ++it) {
        QVariantList points;
        for (const ConnectionHistoryPoint &point : it.value()) {
            points.append(QVariantMap{{QStringLiteral("id"), point.id.toString(QUuid::WithoutBraces)},
                {QStringLiteral("timestamp"), ReferenceTime::toDateTime(point.timestamp)},
                {QStringLiteral("state"), int(point.state)}});
        }
        map.insert(it.key(), points);
    }
    return map;
}

void KeyboardViewModel::setIsEnabled(bool enabled)
{
    const bool changed = m_isEnabled != enabled;
    m_isEnabled = enabled;
    if (changed)
        emit isEnabledChanged();
    isEnabledDidSet();
}

// The old value is kept because the did-set needs it to stop the keyboard selected until now. The
// signal is sent only on a change, but the did-set runs each time, so choosing the same keyboard
// again can restart a watch that has ended. The new id is already in place when the signal goes
// out.
void KeyboardViewModel::setSelectedDeviceId(const std::optional<QString> &id)
{
    const std::optional<QString> previous = m_selectedDeviceId;
    m_selectedDeviceId = id;
    if (previous != id)
        emit selectedDeviceIdChanged();
    selectedDeviceIdDidSet(previous);
}

void KeyboardViewModel::setShowDeviceList(bool show)
{
    if (m_showDeviceList == show)
        return;
    m_showDeviceList = show;
    emit showDeviceListChanged();
}

void KeyboardViewModel::isEnabledDidSet()
{
    say(QStringLiteral("监控状态改变: ") % (m_isEnabled ? QStringLiteral("true") : QStringLiteral("false")));
    // The switch is the user's word: with it off, nothing starts a keyboard watch behind it.
    m_deviceService.setMonitoringAllowed(m_isEnabled);
    if (m_isEnabled) {
        queue().async(whileAlive([](KeyboardViewModel &self) { self.startMonitoring(); }));
    } else {
        stopMonitoring();
        stopAllServices();
    }
    syncState();
}

void KeyboardViewModel::startMonitoring()
{
    if (!m_isEnabled) {
        say(QStringLiteral("监控已禁用，不启动监控"));
        return;
    }
    say(QStringLiteral("启动设备监控: ") % m_selectedDeviceId.value_or(QStringLiteral("未选择")));
    if (!Platform::current().accessibilityTrust().isTrusted(false)) {
        say(QStringLiteral("KeyboardViewModel - 辅助功能权限未启用，无法启动监控"));
        checkAccessibility();
        return;
    }
    if (m_isEnabled)
        ShortcutService::shared().startMonitoring();
    if (!m_selectedDeviceId)
        return;
    const QString id = *m_selectedDeviceId;
    say(QStringLiteral("启动设备监控: ") % id);
    KeyboardService::shared().setActiveDevice(id);
    m_deviceService.startMonitoring(id);
    setState(id, ConnectionState::connected);
    appendHistory(id, ConnectionState::connected);
    queue().async(whileAlive([id](KeyboardViewModel &self) {
        if (const Device *device = self.listed(id)) {
            Platform::current().notificationCenter().post(kShowNotification,
                {{QStringLiteral("title"), QStringLiteral("设备已连接")},
                    {QStringLiteral("message"), QString(QStringLiteral("已开始监控键盘: ") % device->name)}});
        }
    }));
}

void KeyboardViewModel::stopMonitoring()
{
    say(QStringLiteral("KeyboardViewModel - 停止监控键盘"));
    if (!m_selectedDeviceId)
        return;
    const QString id = *m_selectedDeviceId;
    m_deviceService.stopMonitoring(id);
    ShortcutService::shared().stopMonitoring();
    Platform::current().notificationCenter().post(
        kKeyboardMonitoringStoppedNotification, {{QStringLiteral("deviceId"), id}});
}

void KeyboardViewModel::stopAllServices()
{
    say(QStringLiteral("停止所有服务"));
    ShortcutService::shared().stopMonitoring();
    if (m_selectedDeviceId)
        m_deviceService.stopMonitoring(*m_selectedDeviceId);
    // Switched off means off: the watch the device service started by itself for the stored
    // keyboard at launch runs the shortcut tap and the remapping tap just the same.
    if (!m_isEnabled) {
        if (const std::optional<QString> watched = m_deviceService.monitoringDeviceID();
            watched && watched != m_selectedDeviceId)
            m_deviceService.stopMonitoring(*watched);
    }
}

// A first state counts as a change too, even disconnected, because the device had no entry.
// Repeating the present state sends no signal, which lets callers such as syncState set it freely.
void KeyboardViewModel::setState(const QString &id, ConnectionState state)
{
    const auto it = m_connectionStatus.constFind(id);
    if (it != m_connectionStatus.constEnd() && *it == state)
        return;
    m_connectionStatus.insert(id, state);
    emit connectionStatusChanged();
}

void KeyboardViewModel::appendHistory(const QString &id, ConnectionState state)
{
    m_connectionHistory[id].append({QUuid::createUuid(), Platform::current().clock().now(), state});
    emit connectionHistoryChanged();
}

// The pointer leads into m_connectedDevices and is valid only until that list changes, so copy the
// id or name before calling anything that may replace the list. It is null for an unlisted id.
const KeyboardViewModel::Device *KeyboardViewModel::listed(const QString &id) const
{
    for (const Device &device : m_connectedDevices) {
        if (device.id == id)
            return &device;
    }
    return nullptr;
}

// Two keyboards can share a name; the first in list order is taken.
const KeyboardViewModel::Device *KeyboardViewModel::listedByName(const QString &name) const
{
    for (const Device &device : m_connectedDevices) {
        if (device.name == name)
            return &device;
    }
    return nullptr;
}

void KeyboardViewModel::setupObservers()
{
    // Lets the method be called again: without this, each notification would then be handled more
    // than once.
    removeObservers();
    NotificationCenter &center = Platform::current().notificationCenter();
    m_notificationObservers.append(center.addObserver(
        kHIDDeviceConnectedNotification, [this](const QVariantMap &info) { handleDeviceConnected(info); },
        this));
    m_notificationObservers.append(center.addObserver(
        kHIDDeviceDisconnectedNotification,
        [this](const QVariantMap &info) { handleDeviceDisconnected(info); }, this));
    m_notificationObservers.append(center.addObserver(
        kKeyboardStateChangedNotification, [this](const QVariantMap &info) { handleKeyEvent(info); }, this));
    say(QStringLiteral("已设置 ") % QString::number(m_notificationObservers.size())
        % QStringLiteral(" 个通知观察者"));
}

void KeyboardViewModel::removeObservers()
{
    NotificationCenter &center = Platform::current().notificationCenter();
    for (NotificationCenter::Token token : std::as_const(m_notificationObservers))
        center.removeObserver(token);
    m_notificationObservers.clear();
    say(QStringLiteral("已移除所有通知观察者"));
}

// Takes over a fetched list and repairs the selection: kept if its id is still there, moved to a
// keyboard of the same name if only the id changed, otherwise cleared. If id A with the name K1 is
// selected and the new list holds K1 under id B, the selection becomes B.
void KeyboardViewModel::applyDeviceList(const QList<KeyboardDeviceEntry> &list)
{
    const bool firstList = !m_firstListApplied;
    const std::optional<QString> selected = m_selectedDeviceId;
    // Read from the old list, which still knows the name; once the list is replaced, a vanished id
    // no longer leads to it.
    std::optional<QString> selectedName;
    if (selected) {
        if (const Device *device = listed(*selected))
            selectedName = device->name;
    }
    QSet<QString> oldIds;
    for (const Device &device : std::as_const(m_connectedDevices)) {
        m_deviceNameToIdMap.insert(device.name, device.id);
        oldIds.insert(device.id);
    }
    QList<Device> newList;
    QSet<QString> newIds;
    for (const KeyboardDeviceEntry &entry : list) {
        newList.append({entry.name, entry.id});
        newIds.insert(entry.id);
    }
    // Sets are compared, so order does not count: A, B and B, A are the same list, and nothing is
    // signalled.
    if (oldIds == newIds) {
        say(QStringLiteral("设备列表未发生变化"));
    } else {
        say(QStringLiteral("设备列表发生变化，更新UI"));
        m_connectedDevices = newList;
        emit connectedDevicesChanged();
        for (const Device &device : std::as_const(m_connectedDevices))
            m_deviceNameToIdMap.insert(device.name, device.id);
        if (selected) {
            if (listed(*selected)) {
                setState(*selected, ConnectionState::connected);
                say(QStringLiteral("通过ID恢复设备选择: ") % *selected);
            } else if (const Device *byName = selectedName ? listedByName(*selectedName) : nullptr) {
                // Copied, because byName points into the list and the setter below runs signals
                // and the did-set.
                const QString newId = byName->id;
                say(QStringLiteral("通过名称恢复设备选择: ") % *selectedName % QStringLiteral(" -> ")
                    % newId);
                setSelectedDeviceId(newId);
                setState(newId, ConnectionState::connected);
            } else {
                say(QStringLiteral("选中的设备不再存在，清除选择"));
                setSelectedDeviceId(std::nullopt);
            }
        }
        for (const Device &device : std::as_const(m_connectedDevices)) {
            // Only newcomers are marked connected. A listed device that already has a state keeps
            // it, for instance one just reported disconnected.
            if (!m_connectionStatus.contains(device.id))
                setState(device.id, ConnectionState::connected);
        }
        // m_firstListApplied is still false during the first list, so with nothing selected this
        // call does not remove the stored id.
        syncState();
    }
    if (firstList) {
        // The restore at start ran against an empty list; now that the keyboards are known it
        // can find the stored one, and only then may an empty selection clear the stored id.
        m_firstListApplied = true;
        // The exchange empties m_pendingRestoreId in the same step, so the restore from the first
        // list happens once. A keyboard selected in the meantime is left alone.
        if (const std::optional<QString> pending = std::exchange(m_pendingRestoreId, std::nullopt);
            pending && !m_selectedDeviceId) {
            restoreSavedDevice(*pending);
        }
    }
}

// Carries out what a new selection means: saves the name, marks the device connected, tells the
// remapping and shortcut services, starts the watch if enabled, and stores the id through
// syncState at the end. Without a selection the previous keyboard is stopped.
void KeyboardViewModel::selectedDeviceIdDidSet(const std::optional<QString> &previous)
{
    say(QStringLiteral("选中设备改变: ") % m_selectedDeviceId.value_or(QStringLiteral("无")));
    if (m_selectedDeviceId) {
        const QString id = *m_selectedDeviceId;
        const Device *device = listed(id);
        if (!device) {
            say(QStringLiteral("警告: 尝试选择不存在的设备，取消选择"));
            // Undone in a later task, so the setter is not entered again from within itself. Until
            // then the unlisted id stays selected, and the return skips syncState, so it is not
            // saved from here.
            Platform::current().mainQueue().async(
                whileAlive([](KeyboardViewModel &self) { self.setSelectedDeviceId(std::nullopt); }));
            return;
        }
        store().setString(kSelectedKeyboardDeviceNameDefaultsKey, device->name);
        m_deviceNameToIdMap.insert(device->name, id);
        setState(id, ConnectionState::connected);
        setShowDeviceList(false);
        KeyboardService::shared().setActiveDevice(id);
        ShortcutService::shared().setActiveBluetoothDeviceId(id);
        // While monitoring is disabled the choice is still recorded and stored, only the watch is
        // not started.
        if (m_isEnabled) {
            startMonitoring();
            m_deviceService.startMonitoring(id);
        }
        say(QStringLiteral("已选择并保存设备: ") % id);
    } else {
        if (previous)
            m_deviceService.stopMonitoring(*previous);
        stopMonitoring();
    }
    syncState();
}

// Selects by id and falls back to the name saved with the last selection, since a keyboard can
// return under a new id. If neither is listed, the selection stays as it is and a refresh is
// requested.
void KeyboardViewModel::selectDevice(const QString &id)
{
    say(QStringLiteral("正在选择设备: ") % id);
    const bool isListed = listed(id) != nullptr;
    say(QStringLiteral("设备是否在列表中: ") % boolText(isListed));
    if (isListed) {
        setSelectedDeviceId(id);
        // The did-set may have cleared the selection again; look the entry up afresh.
        if (const Device *device = listed(id)) {
            m_deviceNameToIdMap.insert(device->name, id);
            store().setString(kSelectedKeyboardDeviceNameDefaultsKey, device->name);
        }
        store().setString(kSelectedKeyboardDeviceIdDefaultsKey, id);
        store().synchronize();
        say(QStringLiteral("已选择并保存设备: ") % id);
        setState(id, ConnectionState::connected);
        if (m_isEnabled)
            startMonitoring();
        emit objectChanged();
        return;
    }
    say(QStringLiteral("警告: 尝试选择不存在的设备: ") % id);
    if (const std::optional<QString> name = store().string(kSelectedKeyboardDeviceNameDefaultsKey)) {
        if (const Device *device = listedByName(*name)) {
            const QString found = device->id;
            say(QStringLiteral("尝试通过设备名称恢复选择: ") % *name % QStringLiteral(" -> ") % found);
            // Goes one level deep: found was read from the list a moment ago, so the inner call
            // takes the listed branch.
            selectDevice(found);
            return;
        }
    }
    refreshDeviceList();
}

// Tries the id, then the name. If the stored id A is not listed but the stored name belongs to B,
// B is selected and syncState writes B over A. If both fail, m_pendingRestoreId is not reset here,
// so a run before the first list leaves the later attempt possible.
void KeyboardViewModel::restoreSavedDevice(const QString &storedId)
{
    if (listed(storedId)) {
        setSelectedDeviceId(storedId);
        say(QStringLiteral("已恢复保存的设备连接: ") % storedId);
        m_pendingRestoreId.reset();
        syncState();
        return;
    }
    if (const std::optional<QString> name = store().string(kSelectedKeyboardDeviceNameDefaultsKey)) {
        if (const Device *device = listedByName(*name)) {
            const QString found = device->id;
            say(QStringLiteral("通过设备名称恢复选择: ") % *name % QStringLiteral(" -> ") % found);
            m_pendingRestoreId.reset();
            setSelectedDeviceId(found);
        }
    }
    syncState();
}

// Brings selection, connection state and stored settings into line. It can start itself again:
// clearing an unlisted selection runs the did-set, which calls syncState; that inner call finds no
// selection, so it goes no deeper.
void KeyboardViewModel::syncState()
{
    say(QStringLiteral("同步状态: isEnabled=") % boolText(m_isEnabled) % QStringLiteral(", selectedDeviceId=")
        % m_selectedDeviceId.value_or(QStringLiteral("无")));
    if (m_isEnabled && m_selectedDeviceId) {
        const QString id = *m_selectedDeviceId;
        if (!listed(id)) {
            say(QStringLiteral("警告: 选中的设备不在连接列表中，清除选择"));
            setSelectedDeviceId(std::nullopt);
            store().removeObject(kSelectedKeyboardDeviceIdDefaultsKey);
        } else if (m_connectionStatus.value(id, ConnectionState::disconnected)
            != ConnectionState::connected) {
            say(QStringLiteral("更新设备状态为已连接: ") % id);
            setState(id, ConnectionState::connected);
        }
    }
    if (!m_isEnabled)
        stopAllServices();
    store().setBool(kKeyboardMonitoringEnabledDefaultsKey, m_isEnabled);
    // Three cases: a selection is saved; none after the first list removes the stored id; none
    // before it leaves the id alone, because the restore has not had its list yet.
    if (m_selectedDeviceId)
        store().setString(kSelectedKeyboardDeviceIdDefaultsKey, *m_selectedDeviceId);
    else if (m_firstListApplied)
        store().removeObject(kSelectedKeyboardDeviceIdDefaultsKey);
    store().synchronize();
    emit objectChanged();
}

void KeyboardViewModel::handleDeviceConnected(const QVariantMap &userInfo)
{
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("id"));
    if (!id)
        return;
    refreshDeviceList();
    setState(*id, ConnectionState::connected);
    // Only an empty selection is filled, so a second keyboard that connects does not take over
    // from the chosen one.
    if (m_isEnabled && !m_selectedDeviceId)
        selectDevice(*id);
}

void KeyboardViewModel::handleDeviceDisconnected(const QVariantMap &userInfo)
{
    say(QStringLiteral("KeyboardViewModel - 设备断开连接"));
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("id"));
    if (!id)
        return;
    say(QStringLiteral("设备断开连接: ") % *id);
    setState(*id, ConnectionState::disconnected);
    appendHistory(*id, ConnectionState::disconnected);
    if (m_selectedDeviceId == *id) {
        say(QStringLiteral("当前选中的设备已断开连接"));
        // The device service observes the same disconnect. Whichever handler comes second finds
        // the id no longer watched and changes nothing.
        m_deviceService.stopMonitoring(*id);
        // The device is looked up when the task runs, by its copied id, because a pointer taken
        // now could be stale by then. If it has left the list already, no message is posted, but
        // the selection is cleared all the same.
        Platform::current().mainQueue().async(whileAlive([id = *id](KeyboardViewModel &self) {
            if (const Device *device = self.listed(id)) {
                Platform::current().notificationCenter().post(kShowNotification,
                    {{QStringLiteral("title"), QStringLiteral("设备已断开")},
                        {QStringLiteral("message"),
                            QString(QStringLiteral("键盘设备已断开连接: ") % device->name)}});
            }
            self.refreshDeviceList();
            self.setSelectedDeviceId(std::nullopt);
        }));
    }
    syncState();
    // The selected keyboard is still listed until the next fetch, and syncState marks a listed
    // selection connected: the keyboard that just went must not read as connected.
    setState(*id, ConnectionState::disconnected);
}

// Only writes a key line. The types must match exactly: keyCode counts only as an unsigned int,
// the type both services post it as, so a plain int would be dropped.
void KeyboardViewModel::handleKeyEvent(const QVariantMap &userInfo)
{
    const QVariant pressed = userInfo.value(QStringLiteral("isPressed"));
    const QVariant code = userInfo.value(QStringLiteral("keyCode"));
    if (pressed.typeId() != QMetaType::Bool || code.typeId() != QMetaType::UInt)
        return;
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyboardViewModel - 按键事件: keyCode=") % QString::number(code.toUInt())
            % QStringLiteral(", pressed=") % boolText(pressed.toBool());
    });
}
