#include "engine/shortcutactionrunner.h"

#include "engine/systemaction.h"
#include "engine/volumecontrolservice.h"
#include "engine/webaddress.h"
#include "platform/audio.h"
#include "platform/consolelines.h"
#include "platform/eventtaps.h"
#include "platform/keyevent.h"
#include "platform/mainqueue.h"
#include "platform/platform.h"
#include "platform/power.h"
#include "platform/workspace.h"

#include <QStringBuilder>

#include <algorithm>

using ConsoleLines::say;

namespace ShortcutActionRunner {

void run(const ShortcutAction &action)
{
    switch (action.type()) {
    case ShortcutAction::ActionType::openApplication:
        say(QStringLiteral("ShortcutService - 打开应用程序: ") % action.path());
        openApplication(action.path());
        break;
    case ShortcutAction::ActionType::openWebsite:
        say(QStringLiteral("ShortcutService - 打开网站: ") % action.url());
        openWebsite(action.url());
        break;
    case ShortcutAction::ActionType::systemAction:
        say(QStringLiteral("ShortcutService - 执行系统操作: ")
            % ShortcutAction::rawValue(action.systemActionType()));
        performSystemAction(action.systemActionType());
        break;
    }
}

void openApplication(const QString &path)
{
    say(QStringLiteral("ShortcutService - 尝试打开应用程序: ") % path);
    Platform::current().workspace().openApplication(path, [path](bool ok, const QString &detail) {
        if (ok)
            say(QStringLiteral("ShortcutService - 成功打开应用程序: ") % (detail.isEmpty() ? path : detail));
        else
            say(QStringLiteral("ShortcutService - 打开应用程序失败: ") % detail);
    });
}

void openWebsite(const QString &text)
{
    if (!WebAddress::isOpenable(text)) {
        say(QStringLiteral("ShortcutService - 无效的URL: ") % text);
        return;
    }
    say(QStringLiteral("ShortcutService - 尝试打开网站: ") % text);
    Platform::current().workspace().openUrl(text, [text](bool ok, const QString &detail) {
        if (ok)
            say(QStringLiteral("ShortcutService - 成功打开网站: ") % text);
        else
            say(QStringLiteral("ShortcutService - 打开网站失败: ") % detail);
    });
}

void performSystemAction(SystemActionType type)
{
    say(QStringLiteral("ShortcutService - 执行系统操作: ") % ShortcutAction::rawValue(type));
    const SystemAction::Row &row = SystemAction::row(type);
    if (row.postLine) {
        say(QString::fromUtf16(row.postLine));
        simulateKeyPress(row.keyCode, row.flags);
        return;
    }
    switch (type) {
    case SystemActionType::ejectDisks:
        say(QStringLiteral("ShortcutService - 弹出所有可移动磁盘"));
        runAppleScript(Power::kEjectDisksScript);
        break;
    case SystemActionType::sleep: sleepSystem(); break;
    case SystemActionType::volumeUp:
        say(QStringLiteral("ShortcutService - 增加系统音量"));
        changeVolume(0.1f);
        break;
    case SystemActionType::volumeDown:
        say(QStringLiteral("ShortcutService - 降低系统音量"));
        changeVolume(-0.1f);
        break;
    case SystemActionType::mute: toggleMute(); break;
    case SystemActionType::showDesktop:
    case SystemActionType::showLaunchpad:
    case SystemActionType::showMissionControl:
    case SystemActionType::lockScreen:
    case SystemActionType::screenshot:
    case SystemActionType::screenRecording:
    case SystemActionType::brightnessUp:
    case SystemActionType::brightnessDown: break; // their gestures are posted above
    }
}

void changeVolume(float delta)
{
    VolumeControlService &volume = VolumeControlService::shared();
    const float v = volume.getVolume() + delta;
    volume.setVolume(delta > 0 ? std::min(v, 1.0f) : (v >= 0 ? v : 0.0f));
    Platform::current().audio().playSystemSound(Audio::kVolumeChangeSound);
}

void toggleMute()
{
    say(QStringLiteral("ShortcutService - 切换静音状态"));
    VolumeControlService &volume = VolumeControlService::shared();
    volume.setVolume(volume.getVolume() > 0 ? 0.0f : 0.5f);
}

void simulateKeyPress(quint16 keyCode, quint64 flags)
{
    say(QStringLiteral("ShortcutService - 模拟按键: keyCode=") % QString::number(keyCode)
        % QStringLiteral(", flags=") % QStringLiteral("0x") % QString::number(flags, 16));
    EventTaps &taps = Platform::current().eventTaps();
    KeyEvent event;
    event.type = KeyEvent::Type::keyDown;
    event.keyCode = keyCode;
    event.flags = flags;
    event.synthetic = true;
    taps.postEvent(event);
    // The key-up follows 10 ms later on the main queue: the main thread keeps working meanwhile.
    event.type = KeyEvent::Type::keyUp;
    Platform::current().mainQueue().after(0.010, [event] {
        Platform::current().eventTaps().postEvent(event);
        say(QStringLiteral("ShortcutService - 按键模拟完成"));
    });
}

void runAppleScript(const QString &source)
{
    say(QStringLiteral("ShortcutService - 执行AppleScript: ") % source.left(50) % QStringLiteral("..."));
    const std::optional<Power::ScriptTask> task = Power::scriptTask(source);
    if (!task) {
        say(QStringLiteral("ShortcutService - 创建AppleScript对象失败"));
        return;
    }
    Platform::current().power().runScript(*task, [](bool ok, const QString &detail) {
        if (ok)
            say(QStringLiteral("ShortcutService - AppleScript执行成功，输出: ")
                % (detail.isEmpty() ? QStringLiteral("无输出") : detail));
        else
            say(QStringLiteral("ShortcutService - AppleScript执行失败: ") % detail);
    });
}

void sleepSystem()
{
    say(QStringLiteral("ShortcutService - 使系统进入睡眠状态"));
    Platform::current().power().sleep([](bool ok, const QString &detail) {
        if (ok) {
            say(QStringLiteral("ShortcutService - 成功执行睡眠命令"));
            return;
        }
        say(QStringLiteral("ShortcutService - 执行睡眠命令失败: ") % detail);
        runAppleScript(Power::kSleepScript);
    });
}

} // namespace ShortcutActionRunner
