#include "engine/systemaction.h"

#include "platform/keyevent.h"
#include "theme/systemcolors.h"

#include <iterator>

namespace {

constexpr quint64 kCommandControl = KeyEvent::kFlagCommand | KeyEvent::kFlagControl;
constexpr quint64 kCommandShift = KeyEvent::kFlagCommand | KeyEvent::kFlagShift;

using SystemAction::Row;

// In the declaration order of the actions; the raw values are stored data and never change.
constexpr Row kRows[] = {
    {SystemActionType::showDesktop, "showDesktop", u"rectangle.grid.2x2", u"macwindow", SystemColors::orange,
        u"ShortcutService - 显示桌面", 103, 0},
    {SystemActionType::showLaunchpad, "showLaunchpad", u"square.grid.4x3.fill", u"square.grid.3x3.fill",
        SystemColors::orange, u"ShortcutService - 显示启动台", 118, 0},
    {SystemActionType::showMissionControl, "showMissionControl", u"rectangle.grid.3x2",
        u"rectangle.3.group.fill", SystemColors::orange, u"ShortcutService - 显示调度中心", 99, 0},
    {SystemActionType::lockScreen, "lockScreen", u"lock.fill", u"lock.fill", SystemColors::blue,
        u"ShortcutService - 锁定屏幕", 12, kCommandControl},
    {SystemActionType::ejectDisks, "ejectDisks", u"eject.fill", u"eject.fill", SystemColors::red, nullptr, 0,
        0},
    {SystemActionType::sleep, "sleep", u"moon.zzz.fill", u"powersleep", SystemColors::blue, nullptr, 0, 0},
    {SystemActionType::volumeUp, "volumeUp", u"speaker.wave.2.fill", u"speaker.wave.2.fill",
        SystemColors::green, nullptr, 0, 0},
    {SystemActionType::volumeDown, "volumeDown", u"speaker.wave.1.fill", u"speaker.wave.2.fill",
        SystemColors::green, nullptr, 0, 0},
    {SystemActionType::mute, "mute", u"speaker.slash.fill", u"speaker.wave.2.fill", SystemColors::green,
        nullptr, 0, 0},
    {SystemActionType::screenshot, "screenshot", u"camera.viewfinder", u"camera.fill", SystemColors::purple,
        u"ShortcutService - 执行截图", 19, kCommandShift},
    {SystemActionType::screenRecording, "screenRecording", u"record.circle", u"record.circle.fill",
        SystemColors::purple, u"ShortcutService - 切换屏幕录制", 21, kCommandShift},
    {SystemActionType::brightnessUp, "brightnessUp", u"sun.max.fill", u"sun.max.fill", SystemColors::yellow,
        u"ShortcutService - 增加屏幕亮度", 144, 0},
    {SystemActionType::brightnessDown, "brightnessDown", u"sun.min.fill", u"sun.max.fill",
        SystemColors::yellow, u"ShortcutService - 降低屏幕亮度", 145, 0},
};

// Every action by name and no default: a new action fails the build here (-Wswitch) until it is
// named, and then the check below until it has its row.
constexpr bool isAction(SystemActionType type)
{
    switch (type) {
    case SystemActionType::showDesktop:
    case SystemActionType::showLaunchpad:
    case SystemActionType::showMissionControl:
    case SystemActionType::lockScreen:
    case SystemActionType::ejectDisks:
    case SystemActionType::sleep:
    case SystemActionType::volumeUp:
    case SystemActionType::volumeDown:
    case SystemActionType::mute:
    case SystemActionType::screenshot:
    case SystemActionType::screenRecording:
    case SystemActionType::brightnessUp:
    case SystemActionType::brightnessDown: return true;
    }
    return false;
}
static_assert(
    isAction(SystemActionType(std::size(kRows) - 1)) && !isAction(SystemActionType(std::size(kRows))),
    "one row per system action");

constexpr bool rowsInEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (std::size_t(kRows[i].type) != i)
            return false;
    }
    return true;
}
static_assert(rowsInEnumOrder(), "the rows in the order of the enum");

} // namespace

namespace SystemAction {

const Row &row(SystemActionType type) { return kRows[std::size_t(type)]; }

int count() { return int(std::size(kRows)); }

} // namespace SystemAction
