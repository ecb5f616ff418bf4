#include "devices/accessibilityprompts.h"

#include "engine/shortcutservice.h"
#include "platform/accessibilitytrust.h"
#include "platform/alerts.h"
#include "platform/consolelines.h"
#include "platform/platform.h"
#include "platform/workspace.h"

using ConsoleLines::say;

namespace {

MainQueue &queue() { return Platform::current().mainQueue(); }

bool isTrusted(bool prompt) { return Platform::current().accessibilityTrust().isTrusted(prompt); }

} // namespace

AccessibilityPrompts::AccessibilityPrompts(std::function<bool()> switchIsOn)
    : m_switchIsOn(std::move(switchIsOn))
{ }

MainQueue::Task AccessibilityPrompts::whileAlive(std::function<void(AccessibilityPrompts &)> task)
{
    return ::whileAlive(*this, m_alive, std::move(task));
}

void AccessibilityPrompts::checkAccessibility()
{
    if (isTrusted(true)) {
        say(QStringLiteral("KeyboardViewModel - 辅助功能权限已启用"));
        if (m_switchIsOn())
            ShortcutService::shared().startMonitoring();
        return;
    }
    say(QStringLiteral("KeyboardViewModel - 辅助功能权限未启用，将显示提示"));
    queue().async(whileAlive([](AccessibilityPrompts &self) { self.showAccessibilityAlert(); }));
}

void AccessibilityPrompts::showAccessibilityAlert()
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::warning;
    alert.messageText = QStringLiteral("需要辅助功能权限");
    alert.informativeText = QStringLiteral(
        "为了使快捷键功能正常工作，应用需要读取键盘并写入 /dev/uinput 的权限。\n\n"
        "请将当前用户加入 input 用户组，并安装随附的 udev 规则（70-tarnello-input.rules）。\n\n"
        "完成后请注销并重新登录，快捷键功能即可启用。");
    alert.buttons = {QStringLiteral("查看设置方法"), QStringLiteral("稍后再说")};
    // The answer comes once the alert has closed, which may be after the view model is gone:
    // the settings the user asked for still open, the re-check is the view model's.
    auto recheck = whileAlive([](AccessibilityPrompts &self) {
        queue().after(
            kRecheckDelay, self.whileAlive([](AccessibilityPrompts &s) { s.recheckAccessibility(); }));
    });
    Platform::current().alerts().show(alert, [recheck = std::move(recheck)](int response) {
        if (response != Alerts::kFirstButtonResponse)
            return;
        Platform::current().workspace().openPermissionSettings();
        recheck();
    });
}

void AccessibilityPrompts::recheckAccessibility()
{
    if (!isTrusted(false)) {
        say(QStringLiteral("KeyboardViewModel - 辅助功能权限仍未启用"));
        return;
    }
    say(QStringLiteral("KeyboardViewModel - 辅助功能权限已启用"));
    // The permission is news either way, but a switched-off engine stays off.
    if (m_switchIsOn())
        ShortcutService::shared().startMonitoring();
    // Shown even when the view model is gone by then: the user granted it and should hear so.
    queue().async([] { showAccessibilityGrantedAlert(); });
}

void AccessibilityPrompts::showAccessibilityGrantedAlert()
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::informational;
    alert.messageText = QStringLiteral("辅助功能权限已启用");
    alert.informativeText = QStringLiteral("快捷键功能现在已经可以使用。");
    alert.buttons = {QStringLiteral("确定")};
    Platform::current().alerts().show(alert, {});
}
