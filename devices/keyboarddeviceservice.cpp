/*
 * Keeps an input callback on one chosen keyboard and passes its key values on to the recorder and
 * to notification observers. startMonitoring stores the id, looks the device up and hands it to
 * attachDevice, or rescans and tries once more through retry. Connect and disconnect notifications
 * lead back into the same start and stop paths. m_monitoringDeviceID says which keyboard is
 * wanted, m_isMonitoring whether the callback is on it, so an id may be set while nothing is
 * attached yet. Delayed steps run through whileAlive, and the start and retry paths check that
 * state again when they fire.
 */
#include "devices/keyboarddeviceservice.h"

#include "devices/hiddevicemanager.h"
#include "devices/keyboardservice.h"
#include "engine/keyrecorder.h"
#include "engine/shortcutservice.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"

#include <QStringBuilder>

using ConsoleLines::say;

namespace {

const QString kPrefix = QStringLiteral("KeyboardDeviceService - ");
constexpr quint32 kKeyboardUsagePage = 7;

NotificationCenter &center() { return Platform::current().notificationCenter(); }

} // namespace

KeyboardDeviceService::KeyboardDeviceService()
{
    // The remapping service observes the watch's notifications: it must exist before the first.
    (void)KeyboardService::shared();
    center().addObserver(
        kHIDDeviceConnectedNotification, [this](const QVariantMap &info) { handleDeviceConnected(info); },
        this);
    center().addObserver(
        kHIDDeviceDisconnectedNotification,
        [this](const QVariantMap &info) { handleDeviceDisconnected(info); }, this);
    // With no stored id nothing is scheduled, and the first start comes from a caller or a connect
    // notification. The id is copied into the task because stored goes out of scope before the
    // delay ends.
    if (const auto stored = Platform::current().userDefaults().string(kSelectedKeyboardDeviceIdDefaultsKey)) {
        Platform::current().mainQueue().after(kStartupDelay,
            whileAlive([id = *stored](KeyboardDeviceService &self) { self.startMonitoring(id); }));
    }
}

KeyboardDeviceService::~KeyboardDeviceService()
{
    center().removeObservers(this);
    // Only the registration: the services a full stop would call may already be gone.
    detach();
}

KeyboardDeviceService &KeyboardDeviceService::shared()
{
    return SharedInstances::get<KeyboardDeviceService>();
}

// The task receives the service as an argument and does not capture this, so the liveness check on
// m_alive comes before any access to the object.
MainQueue::Task KeyboardDeviceService::whileAlive(std::function<void(KeyboardDeviceService &)> task)
{
    return ::whileAlive(*this, m_alive, std::move(task));
}

void KeyboardDeviceService::startMonitoring(const QString &deviceId)
{
    say(kPrefix % QStringLiteral("开始监控设备: ") % deviceId);
    if (!m_monitoringAllowed) {
        say(kPrefix % QStringLiteral("监控已关闭，不监控设备: ") % deviceId);
        return;
    }
    if (m_monitoringDeviceID) {
        // Both tests are needed: the same id without an attached device means an earlier lookup
        // has not succeeded, and then the code goes on to look it up again. When already attached,
        // only the ids of the recorder and the shortcut engine are renewed, and the engine is
        // started if it is not running.
        if (*m_monitoringDeviceID == deviceId && m_isMonitoring) {
            say(kPrefix % QStringLiteral("已经在监控设备: ") % deviceId);
            KeyRecorder::shared().setBluetoothDeviceId(deviceId);
            ShortcutService &shortcuts = ShortcutService::shared();
            shortcuts.setActiveBluetoothDeviceId(deviceId);
            if (!(shortcuts.isMonitoring() && shortcuts.activeBluetoothDeviceId()))
                shortcuts.startMonitoring();
            return;
        }
        if (*m_monitoringDeviceID != deviceId)
            stopMonitoring(*m_monitoringDeviceID);
    }
    // Set before the lookup, because retry compares its id with this member and gives up when they
    // differ.
    m_monitoringDeviceID = deviceId;
    if (const auto device = HIDDeviceManager::shared().deviceForId(deviceId)) {
        attachDevice(*device, deviceId);
        return;
    }
    say(kPrefix % QStringLiteral("无法获取设备: ") % deviceId);
    say(kPrefix % QStringLiteral("尝试刷新设备列表后重试"));
    HIDDeviceManager::shared().startScan();
    Platform::current().mainQueue().after(
        kRetryDelay, whileAlive([deviceId](KeyboardDeviceService &self) { self.retry(deviceId); }));
}

void KeyboardDeviceService::retry(const QString &deviceId)
{
    // Another keyboard was chosen meanwhile, or this one was stopped or already attached:
    // attaching now would watch a keyboard nobody wants, or register the callback twice.
    if (m_monitoringDeviceID != deviceId || m_isMonitoring || !m_monitoringAllowed)
        return;
    if (const auto device = HIDDeviceManager::shared().deviceForId(deviceId)) {
        say(kPrefix % QStringLiteral("刷新后成功获取设备"));
        attachDevice(*device, deviceId);
        return;
    }
    say(kPrefix % QStringLiteral("刷新后仍无法获取设备"));
}

// Expects no callback of this service to be left on another device, since m_attachedDevice
// remembers one reference only; startMonitoring stops a different keyboard first.
void KeyboardDeviceService::attachDevice(Hid::DeviceRef device, const QString &deviceId)
{
    // The device belongs to the discovery, which opened it; only the callback is ours.
    Platform::current().hid().registerInputValueCallback(
        device, [this](const Hid::Value &value) { handleKeyValue(value); });
    m_attachedDevice = device;
    m_isMonitoring = true;
    KeyRecorder::shared().setBluetoothDeviceId(deviceId);
    ShortcutService &shortcuts = ShortcutService::shared();
    shortcuts.setActiveBluetoothDeviceId(deviceId);
    shortcuts.startMonitoring();
    center().post(kKeyboardMonitoringStartedNotification, {{QStringLiteral("deviceId"), deviceId}});
    say(kPrefix % QStringLiteral("已开始监控设备: ") % deviceId);
}

// An empty callback removes the registration. The reference 0 means nothing is attached, so a
// second call, or a stop before the device was found, does nothing here.
void KeyboardDeviceService::detach()
{
    if (m_attachedDevice != 0) {
        Platform::current().hid().registerInputValueCallback(m_attachedDevice, {});
        m_attachedDevice = 0;
    }
}

void KeyboardDeviceService::stopMonitoring(QString deviceId)
{
    say(kPrefix % QStringLiteral("停止监控设备: ") % deviceId);
    // A stop for a keyboard that is not the watched one changes nothing, so a late or repeated
    // stop cannot end the watch of a newer choice.
    if (!m_monitoringDeviceID || *m_monitoringDeviceID != deviceId) {
        say(kPrefix % QStringLiteral("未监控设备: ") % deviceId);
        return;
    }
    // The device the callback is on, not a new lookup: a keyboard that has gone cannot be
    // looked up, and its callback would keep announcing values for nobody.
    detach();
    m_monitoringDeviceID.reset();
    m_isMonitoring = false;
    ShortcutService::shared().stopMonitoring();
    center().post(kKeyboardMonitoringStoppedNotification, {{QStringLiteral("deviceId"), deviceId}});
    say(kPrefix % QStringLiteral("已停止所有监控"));
}

void KeyboardDeviceService::handleKeyValue(const Hid::Value &value)
{
    if (value.usagePage != kKeyboardUsagePage)
        return;
    const bool pressed = value.integerValue == 1;
    center().post(kKeyboardStateChangedNotification,
        {{QStringLiteral("keyCode"), quint32(value.usage)}, {QStringLiteral("isPressed"), pressed},
            {QStringLiteral("deviceId"), m_monitoringDeviceID.value_or(QString())}});
    // The recorder takes the keyboard page's usage and names it by its own table.
    KeyRecorder::shared().recordKeyEvent(value.usage, pressed);
}

void KeyboardDeviceService::handleDeviceConnected(const QVariantMap &userInfo)
{
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("id"));
    if (!id)
        return;
    say(kPrefix % QStringLiteral("设备已连接: ") % *id);
    // A watched id outranks the stored one: with A watched and B stored, a connect of B is ignored
    // here. With nothing watched the stored id decides, and an absent stored value equals no id.
    const bool wanted = m_monitoringDeviceID
        ? *m_monitoringDeviceID == *id
        : Platform::current().userDefaults().string(kSelectedKeyboardDeviceIdDefaultsKey) == *id;
    if (wanted) {
        Platform::current().mainQueue().after(kReconnectDelay,
            whileAlive([id = *id](KeyboardDeviceService &self) { self.startMonitoring(id); }));
    }
}

void KeyboardDeviceService::handleDeviceDisconnected(const QVariantMap &userInfo)
{
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("id"));
    if (!id)
        return;
    say(kPrefix % QStringLiteral("设备已断开: ") % *id);
    if (m_monitoringDeviceID && *m_monitoringDeviceID == *id) {
        // The stop clears m_monitoringDeviceID, so a later connect of this keyboard is judged by
        // the stored id unless another watch has begun.
        stopMonitoring(*id);
        center().post(kKeyboardDeviceDisconnectedNotification, {{QStringLiteral("deviceId"), *id}});
    }
}
