// The monitoring switch and the Accessibility prompts.

#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardservice.h"
#include "devices/keyboardviewmodel.h"
#include "engine/shortcutservice.h"
#include "platform/accessibilitytrust.h"
#include "platform/alerts.h"
#include "platform/consolelines.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/workspace.h"

#include <QStringBuilder>

using ConsoleLines::say;

namespace {

MainQueue &queue() { return Platform::current().mainQueue(); }

// checkAccessibility passes true for prompt, while startMonitoring and recheckAccessibility pass
// false.
bool isTrusted(bool prompt) { return Platform::current().accessibilityTrust().isTrusted(prompt); }

} // namespace

// Turning on queues the start, turning off stops within this call. If the switch goes on and off
// again before the queued task runs, startMonitoring finds m_isEnabled false and returns, so the
// late task starts nothing.
void KeyboardViewModel::isEnabledDidSet()
{
    say(QStringLiteral("监控状态改变: ") % (m_isEnabled ? QStringLiteral("true") : QStringLiteral("false")));
    // The switch is the user's word: with it off, nothing starts a keyboard watch behind it.
    m_deviceService.setMonitoringAllowed(m_isEnabled);
    if (m_isEnabled) {
        queue().async(whileAlive([](KeyboardViewModel &self) { self.startMonitoring(); }));
    } else {
        // Both calls are needed: stopMonitoring returns early when nothing is selected, and
        // stopAllServices then still stops the shortcut service.
        stopMonitoring();
        stopAllServices();
    }
    syncState();
}

// Works through its conditions in order: the switch, the permission, then the selection. Without
// the permission it hands over to checkAccessibility and starts nothing itself. Without a
// selection the shortcut service has already been started, but no device is watched or marked
// connected.
void KeyboardViewModel::startMonitoring()
{
    if (!m_isEnabled) {
        say(QStringLiteral("监控已禁用，不启动监控"));
        return;
    }
    say(QStringLiteral("启动设备监控: ") % m_selectedDeviceId.value_or(QStringLiteral("未选择")));
    if (!isTrusted(false)) {
        say(QStringLiteral("KeyboardViewModel - 辅助功能权限未启用，无法启动监控"));
        checkAccessibility();
        return;
    }
    if (m_isEnabled)
        ShortcutService::shared().startMonitoring();
    if (!m_selectedDeviceId)
        return;
    // A copy, because the queued task below captures the id and the selection may have changed by
    // the time it runs.
    const QString id = *m_selectedDeviceId;
    say(QStringLiteral("启动设备监控: ") % id);
    KeyboardService::shared().setActiveDevice(id);
    m_deviceService.startMonitoring(id);
    setState(id, ConnectionState::connected);
    appendHistory(id, ConnectionState::connected);
    queue().async(whileAlive([id](KeyboardViewModel &self) {
        // The list is searched when the task runs, not when it is queued. A keyboard that has left
        // the list by then gets no notification, and the device name is the current one.
        if (const Device *device = self.listed(id)) {
            Platform::current().notificationCenter().post(kShowNotification,
                {{QStringLiteral("title"), QStringLiteral("设备已连接")},
                    {QStringLiteral("message"), QString(QStringLiteral("已开始监控键盘: ") % device->name)}});
        }
    }));
}

// Ends the watch on the selected device only, and announces it with that device's id after both
// services have been told to stop. With no selection it does nothing, not even to the shortcut
// service.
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
        // The selected device was already handled above, so only a different one is stopped here.
        // With "A" selected and "B" watched, A is stopped above and B here. An empty selection
        // compares unequal to any watched id, so that device is stopped too.
        if (const std::optional<QString> watched = m_deviceService.monitoringDeviceID();
            watched && watched != m_selectedDeviceId)
            m_deviceService.stopMonitoring(*watched);
    }
}

// When the permission is there, this starts the shortcut service only if the switch is on.
// Otherwise the alert is queued, so the caller returns before the modal dialog blocks.
void KeyboardViewModel::checkAccessibility()
{
    if (isTrusted(true)) {
        say(QStringLiteral("KeyboardViewModel - 辅助功能权限已启用"));
        if (m_isEnabled)
            ShortcutService::shared().startMonitoring();
        return;
    }
    say(QStringLiteral("KeyboardViewModel - 辅助功能权限未启用，将显示提示"));
    queue().async(whileAlive([](KeyboardViewModel &self) { self.showAccessibilityAlert(); }));
}

void KeyboardViewModel::showAccessibilityAlert()
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::warning;
    alert.messageText = QStringLiteral("需要辅助功能权限");
    alert.informativeText = QStringLiteral(
        "为了使快捷键功能正常工作，应用需要读取键盘并写入 /dev/uinput 的权限。\n\n"
        "请将当前用户加入 input 用户组，并安装随附的 udev 规则（70-tarnello-input.rules）。\n\n"
        "完成后请注销并重新登录，快捷键功能即可启用。");
    alert.buttons = {QStringLiteral("查看设置方法"), QStringLiteral("稍后再说")};
    // The answer comes once the alert has closed, which may be after this view model is gone:
    // the settings the user asked for still open, the re-check is this view model's.
    auto recheck = whileAlive([](KeyboardViewModel &self) {
        queue().after(kRecheckDelay, self.whileAlive([](KeyboardViewModel &s) { s.recheckAccessibility(); }));
    });
    Platform::current().alerts().show(alert, [recheck = std::move(recheck)](int response) {
        if (response != Alerts::kFirstButtonResponse)
            return;
        Platform::current().workspace().openPermissionSettings();
        recheck();
    });
}

// Runs once per opened settings page. If the permission is still absent it only logs that and does
// not schedule another look.
void KeyboardViewModel::recheckAccessibility()
{
    if (!isTrusted(false)) {
        say(QStringLiteral("KeyboardViewModel - 辅助功能权限仍未启用"));
        return;
    }
    say(QStringLiteral("KeyboardViewModel - 辅助功能权限已启用"));
    // The permission is news either way, but a switched-off engine stays off.
    if (m_isEnabled)
        ShortcutService::shared().startMonitoring();
    // Shown even when the view model is gone by then: the user granted it and should hear so.
    queue().async([] { showAccessibilityGrantedAlert(); });
}

void KeyboardViewModel::showAccessibilityGrantedAlert()
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::informational;
    alert.messageText = QStringLiteral("辅助功能权限已启用");
    alert.informativeText = QStringLiteral("快捷键功能现在已经可以使用。");
    alert.buttons = {QStringLiteral("确定")};
    Platform::current().alerts().show(alert, {});
}
