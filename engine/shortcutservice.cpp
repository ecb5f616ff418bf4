#include "engine/shortcutservice.h"

#include "devices/keyboardservice.h"
#include "engine/shortcutactionrunner.h"
#include "engine/shortcutjson.h"
#include "engine/shortcutstats.h"
#include "platform/accessibilitytrust.h"
#include "platform/alerts.h"
#include "platform/consolelines.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"
#include "platform/workspace.h"

#include <QStringBuilder>
#include <QUuid>

#include <limits>

using ConsoleLines::say;

namespace {
QString idOrNone(const std::optional<QString> &id) { return id ? *id : QStringLiteral("无"); }

const QString kAlertMessage = QStringLiteral("需要辅助功能权限");
const QString kOpenSettingsButton = QStringLiteral("查看设置方法");
} // namespace

ShortcutService::ShortcutService()
{
    loadShortcuts();
    setupNotificationObservers();
}

// The observers go first; the key tap, a member, then removes its session tap.
ShortcutService::~ShortcutService() { Platform::current().notificationCenter().removeObservers(this); }

ShortcutService &ShortcutService::shared() { return SharedInstances::get<ShortcutService>(); }

void ShortcutService::setShortcuts(QList<Shortcut> shortcuts)
{
    m_shortcuts = std::move(shortcuts);
    m_keyTap.invalidateIndex();
    emit shortcutsChanged();
}

// When nothing readable is stored, the list in memory stays as it was and neither signal nor
// notification goes out.
void ShortcutService::loadShortcuts()
{
    UserDefaults &defaults = Platform::current().userDefaults();
    const std::optional<QByteArray> data = defaults.data(kShortcutsDefaultsKey);
    if (!data) {
        // A value of another kind is no list we can read, but it may still be the user's.
        m_storedValueUnread = defaults.contains(kShortcutsDefaultsKey);
        say(QStringLiteral("ShortcutService - 没有找到保存的快捷键配置"));
        return;
    }
    ShortcutJson::Decoded decoded = ShortcutJson::decode(*data);
    if (!decoded.shortcuts) {
        m_storedValueUnread = true;
        say(QStringLiteral("ShortcutService - 加载快捷键配置失败: ") % decoded.error);
        return;
    }
    m_storedValueUnread = false;
    setShortcuts(std::move(*decoded.shortcuts));
    say(QStringLiteral("ShortcutService - 加载快捷键配置成功: ") % QString::number(m_shortcuts.size())
        % QStringLiteral(" 个快捷键"));
    Platform::current().notificationCenter().post(kShortcutsChangedNotification);
}

void ShortcutService::saveShortcuts()
{
    UserDefaults &defaults = Platform::current().userDefaults();
    if (m_storedValueUnread) {
        // The value we could not read is the user's only copy of their earlier shortcuts.
        const QString aside = defaults.copyAside(kShortcutsDefaultsKey);
        if (!aside.isEmpty())
            say(QStringLiteral("ShortcutService - 无法读取的快捷键配置已另存为: ") % aside);
        m_storedValueUnread = false;
    }
    // Encoded from a copy of the list, off the main thread where the store can: every firing
    // saves the list (its use count), and a firing must not cost more for a long list.
    defaults.setDataLater(
        kShortcutsDefaultsKey, [shortcuts = m_shortcuts] { return ShortcutJson::encode(shortcuts); });
    defaults.synchronize();
    say(QStringLiteral("ShortcutService - 保存快捷键配置成功: ") % QString::number(m_shortcuts.size())
        % QStringLiteral(" 个快捷键"));
    Platform::current().notificationCenter().post(kShortcutsChangedNotification);
}

void ShortcutService::addShortcut(const QStringList &keys, const ShortcutAction &action)
{
    Shortcut shortcut;
    shortcut.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    shortcut.keys = keys;
    shortcut.action = action;
    shortcut.isEnabled = true;
    shortcut.usageCount = 0;
    m_shortcuts.append(std::move(shortcut));
    m_keyTap.invalidateIndex();
    emit shortcutsChanged();
    saveShortcuts();
    Platform::current().notificationCenter().post(kShortcutsChangedNotification);
}

// Gives the first match. The position holds only until the list changes, so use it at once and do
// not keep it.
std::optional<qsizetype> ShortcutService::indexOfShortcut(const QString &id) const
{
    for (qsizetype i = 0; i < m_shortcuts.size(); ++i) {
        if (m_shortcuts.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

void ShortcutService::executeShortcut(Shortcut shortcut)
{
    say(QStringLiteral("ShortcutService - 执行快捷键: ") % shortcut.keys.join(u'+'));
    if (const std::optional<qsizetype> i = indexOfShortcut(shortcut.id)) {
        Shortcut &entry = m_shortcuts[*i];
        // A count at the largest value stays there instead of wrapping to a negative one.
        if (entry.usageCount < std::numeric_limits<qint64>::max())
            ++entry.usageCount;
        const qint64 count = entry.usageCount;
        emit shortcutsChanged();
        saveShortcuts();
        Platform::current().notificationCenter().post(kShortcutExecutedNotification,
            {{QStringLiteral("shortcutId"), shortcut.id}, {QStringLiteral("usageCount"), count}});
        ShortcutStats::shared().recordUsage(shortcut.id);
    }
    if (!shortcut.isEnabled) {
        say(QStringLiteral("ShortcutService - 快捷键未启用，不执行操作"));
        return;
    }
    say(QStringLiteral("ShortcutService - 执行快捷键: ") % shortcut.id % QStringLiteral(", 按键: ")
        % shortcut.keys.join(u'+'));
    ShortcutActionRunner::run(shortcut.action);
}

void ShortcutService::setupNotificationObservers()
{
    NotificationCenter &center = Platform::current().notificationCenter();
    center.addObserver(
        kKeyboardDeviceChangedNotification,
        [this](const QVariantMap &info) { handleActiveDeviceChanged(info); }, this);
    center.addObserver(
        kKeyboardMonitoringStartedNotification,
        [this](const QVariantMap &info) { handleKeyboardMonitoringStarted(info); }, this);
    center.addObserver(
        kKeyboardMonitoringStoppedNotification,
        [this](const QVariantMap &info) { handleKeyboardMonitoringStopped(info); }, this);
    center.addObserver(
        kKeyboardDeviceChangedNotification,
        [this](const QVariantMap &info) { handleKeyboardDeviceChanged(info); }, this);
}

void ShortcutService::postMonitoringStatus()
{
    Platform::current().notificationCenter().post(
        kShortcutMonitoringStatusChangedNotification, {{QStringLiteral("isMonitoring"), m_isMonitoring}});
}

void ShortcutService::startMonitoring()
{
    if (m_isMonitoring)
        stopMonitoring();
    say(QStringLiteral("ShortcutService - 开始监控快捷键"));
    if (!Platform::current().accessibilityTrust().isTrusted(false)) {
        say(QStringLiteral("ShortcutService - 辅助功能权限未启用，无法启动监控"));
        checkAccessibilityWithPrompt();
        return;
    }
    m_isMonitoring = true;
    if (!setupEventTap()) {
        say(QStringLiteral("ShortcutService - 事件监听设置失败，无法启动监控"));
        m_isMonitoring = false;
        return;
    }
    postMonitoringStatus();
    say(QStringLiteral("ShortcutService - 监控已启动，活动设备ID: ") % idOrNone(m_activeBluetoothDeviceId));
}

void ShortcutService::stopMonitoring()
{
    if (!m_isMonitoring)
        return;
    say(QStringLiteral("ShortcutService - 停止监控快捷键"));
    m_isMonitoring = false;
    m_keyTap.remove();
    postMonitoringStatus();
}

bool ShortcutService::setupEventTap()
{
    say(QStringLiteral("ShortcutService - 设置事件监听"));
    if (!m_keyTap.install()) {
        say(QStringLiteral("ShortcutService - 无法创建事件监听，可能需要辅助功能权限"));
        Platform::current().mainQueue().async([this] {
            showAccessibilityAlert(
                QStringLiteral(
                    "请允许本应用读取键盘并写入 /dev/uinput（将当前用户加入 input 用户组，并安装随附的 udev "
                    "规则 70-tarnello-input.rules），以便监听键盘快捷键。"),
                QStringLiteral("取消"));
        });
        return false;
    }
    say(QStringLiteral("ShortcutService - 事件监听已设置并启用"));
    return true;
}

void ShortcutService::checkAccessibilityWithPrompt()
{
    if (Platform::current().accessibilityTrust().isTrusted(true)) {
        say(QStringLiteral("ShortcutService - 辅助功能权限已启用"));
        return;
    }
    say(QStringLiteral("ShortcutService - 辅助功能权限未启用，将显示提示"));
    Platform::current().mainQueue().async([this] {
        showAccessibilityAlert(
            QStringLiteral(
                "为了使快捷键功能正常工作，应用需要读取键盘并写入 /dev/uinput 的权限。\n\n"
                "请将当前用户加入 input 用户组，并安装随附的 udev 规则（70-tarnello-input.rules）。\n\n"
                "完成后请注销并重新登录，快捷键功能即可启用。"),
            QStringLiteral("稍后再说"));
    });
}

void ShortcutService::showAccessibilityAlert(const QString &informativeText, const QString &secondButtonTitle)
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::warning;
    alert.messageText = kAlertMessage;
    alert.informativeText = informativeText;
    alert.buttons = {kOpenSettingsButton, secondButtonTitle};
    Platform::current().alerts().show(alert, [](int response) {
        if (response == Alerts::kFirstButtonResponse)
            Platform::current().workspace().openPermissionSettings();
    });
}

void ShortcutService::setActiveBluetoothDeviceId(const std::optional<QString> &id)
{
    say(QStringLiteral("ShortcutService - 设置活动蓝牙设备ID: ") % idOrNone(id));
    m_activeBluetoothDeviceId = id;
    if (m_isMonitoring) {
        stopMonitoring();
        startMonitoring();
    }
}

void ShortcutService::handleActiveDeviceChanged(const QVariantMap &)
{
    m_activeBluetoothDeviceId = KeyboardService::shared().activeDeviceId();
    say(QStringLiteral("ShortcutService - 活动蓝牙设备已更新: ") % idOrNone(m_activeBluetoothDeviceId));
}

void ShortcutService::handleKeyboardDeviceChanged(const QVariantMap &userInfo)
{
    say(QStringLiteral("ShortcutService - 收到键盘设备变更通知"));
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("deviceId"));
    if (!id)
        return;
    m_activeBluetoothDeviceId = id;
    if (m_isMonitoring) {
        stopMonitoring();
        startMonitoring();
        say(QStringLiteral("ShortcutService - 响应键盘设备变更通知，重新启动监控，设备ID: ") % *id);
    }
}

void ShortcutService::handleKeyboardMonitoringStarted(const QVariantMap &userInfo)
{
    say(QStringLiteral("ShortcutService - 收到键盘监控启动通知"));
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("deviceId"));
    if (!id)
        return;
    if (!m_activeBluetoothDeviceId)
        m_activeBluetoothDeviceId = id;
    stopMonitoring();
    startMonitoring();
    say(QStringLiteral("ShortcutService - 响应键盘监控启动通知，重新启动监控，设备ID: ") % *id);
}

void ShortcutService::handleKeyboardMonitoringStopped(const QVariantMap &)
{
    say(QStringLiteral("ShortcutService - 收到键盘监控停止通知"));
    stopMonitoring();
}
