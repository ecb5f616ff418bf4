#include "platform/linux/evdevkeymap.h"

#include "platform/keyevent.h"

#include <linux/input-event-codes.h>

#include <array>

namespace EvdevKeyMap {
namespace {

struct Row
{
    quint16 virtualCode;
    quint16 evdevCode;
};

// One row per virtual key code; each evdev code appears once. Keys are matched by position on
// the keyboard, as the kernel reports them, so a layout switch in the desktop changes nothing.
constexpr Row kRows[] = {
    // Letters.
    {0, KEY_A},
    {1, KEY_S},
    {2, KEY_D},
    {3, KEY_F},
    {4, KEY_H},
    {5, KEY_G},
    {6, KEY_Z},
    {7, KEY_X},
    {8, KEY_C},
    {9, KEY_V},
    {11, KEY_B},
    {12, KEY_Q},
    {13, KEY_W},
    {14, KEY_E},
    {15, KEY_R},
    {16, KEY_Y},
    {17, KEY_T},
    {31, KEY_O},
    {32, KEY_U},
    {34, KEY_I},
    {35, KEY_P},
    {37, KEY_L},
    {38, KEY_J},
    {40, KEY_K},
    {45, KEY_N},
    {46, KEY_M},
    // Digits and symbols.
    {18, KEY_1},
    {19, KEY_2},
    {20, KEY_3},
    {21, KEY_4},
    {22, KEY_6},
    {23, KEY_5},
    {24, KEY_EQUAL},
    {25, KEY_9},
    {26, KEY_7},
    {27, KEY_MINUS},
    {28, KEY_8},
    {29, KEY_0},
    {30, KEY_RIGHTBRACE},
    {33, KEY_LEFTBRACE},
    {39, KEY_APOSTROPHE},
    {41, KEY_SEMICOLON},
    {42, KEY_BACKSLASH},
    {43, KEY_COMMA},
    {44, KEY_SLASH},
    {47, KEY_DOT},
    {50, KEY_GRAVE},
    // The extra key of ISO keyboards, left of Z.
    {10, KEY_102ND},
    // Editing and navigation. Delete is the key left of the backspace position, Forward Delete
    // the one the kernel calls Delete.
    {36, KEY_ENTER},
    {48, KEY_TAB},
    {49, KEY_SPACE},
    {51, KEY_BACKSPACE},
    {53, KEY_ESC},
    {114, KEY_INSERT},
    {115, KEY_HOME},
    {116, KEY_PAGEUP},
    {117, KEY_DELETE},
    {119, KEY_END},
    {121, KEY_PAGEDOWN},
    {123, KEY_LEFT},
    {124, KEY_RIGHT},
    {125, KEY_DOWN},
    {126, KEY_UP},
    {110, KEY_COMPOSE},
    // Modifiers, left and right.
    {55, KEY_LEFTMETA},
    {54, KEY_RIGHTMETA},
    {56, KEY_LEFTSHIFT},
    {60, KEY_RIGHTSHIFT},
    {58, KEY_LEFTALT},
    {61, KEY_RIGHTALT},
    {59, KEY_LEFTCTRL},
    {62, KEY_RIGHTCTRL},
    {57, KEY_CAPSLOCK},
    {63, KEY_FN},
    // Function keys.
    {122, KEY_F1},
    {120, KEY_F2},
    {99, KEY_F3},
    {118, KEY_F4},
    {96, KEY_F5},
    {97, KEY_F6},
    {98, KEY_F7},
    {100, KEY_F8},
    {101, KEY_F9},
    {109, KEY_F10},
    {103, KEY_F11},
    {111, KEY_F12},
    {105, KEY_F13},
    {107, KEY_F14},
    {113, KEY_F15},
    {106, KEY_F16},
    {64, KEY_F17},
    {79, KEY_F18},
    {80, KEY_F19},
    {90, KEY_F20},
    // Volume.
    {72, KEY_VOLUMEUP},
    {73, KEY_VOLUMEDOWN},
    {74, KEY_MUTE},
    // Keypad; Clear sits where PC keypads have Num Lock.
    {65, KEY_KPDOT},
    {67, KEY_KPASTERISK},
    {69, KEY_KPPLUS},
    {71, KEY_NUMLOCK},
    {75, KEY_KPSLASH},
    {76, KEY_KPENTER},
    {78, KEY_KPMINUS},
    {81, KEY_KPEQUAL},
    {82, KEY_KP0},
    {83, KEY_KP1},
    {84, KEY_KP2},
    {85, KEY_KP3},
    {86, KEY_KP4},
    {87, KEY_KP5},
    {88, KEY_KP6},
    {89, KEY_KP7},
    {91, KEY_KP8},
    {92, KEY_KP9},
    // Japanese keyboards: Yen, the underscore key, the keypad comma.
    {93, KEY_YEN},
    {94, KEY_RO},
    {95, KEY_KPCOMMA},
};
// clang-format on

// Keys read under a second evdev code. Help has no key of its own on PC keyboards: Insert takes
// its place (and is what posting Help sends), but keyboards that do report KEY_HELP mean it too.
constexpr Row kAliases[] = {{114, KEY_HELP}};

constexpr bool eachCodeOnce()
{
    constexpr std::size_t n = std::size(kRows);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (kRows[i].virtualCode == kRows[j].virtualCode || kRows[i].evdevCode == kRows[j].evdevCode)
                return false;
        }
    }
    return true;
}
static_assert(eachCodeOnce(), "a key code appears twice in the table");

constexpr quint16 kVirtualCount = 128;
constexpr qint16 kNone = -1;

struct Tables
{
    std::array<qint16, KEY_CNT> toVirtual;
    std::array<qint16, kVirtualCount> toEvdev;
};

constexpr Tables makeTables()
{
    Tables t{};
    t.toVirtual.fill(kNone);
    t.toEvdev.fill(kNone);
    for (const Row &row : kRows) {
        t.toVirtual[row.evdevCode] = qint16(row.virtualCode);
        t.toEvdev[row.virtualCode] = qint16(row.evdevCode);
    }
    for (const Row &row : kAliases)
        t.toVirtual[row.evdevCode] = qint16(row.virtualCode);
    return t;
}

constexpr Tables kTables = makeTables();

constexpr quint16 kModifierKeys[] = {KEY_LEFTMETA, KEY_RIGHTMETA, KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_LEFTALT,
    KEY_RIGHTALT, KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_FN};

} // namespace

std::optional<quint16> toVirtual(quint16 evdevCode)
{
    if (evdevCode >= KEY_CNT || kTables.toVirtual[evdevCode] == kNone)
        return std::nullopt;
    return quint16(kTables.toVirtual[evdevCode]);
}

std::optional<quint16> toEvdev(quint16 virtualCode)
{
    if (virtualCode >= kVirtualCount || kTables.toEvdev[virtualCode] == kNone)
        return std::nullopt;
    return quint16(kTables.toEvdev[virtualCode]);
}

quint64 modifierFlag(quint16 evdevCode)
{
    switch (evdevCode) {
    case KEY_LEFTMETA:
    case KEY_RIGHTMETA: return KeyEvent::kFlagCommand;
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT: return KeyEvent::kFlagShift;
    case KEY_LEFTALT:
    case KEY_RIGHTALT: return KeyEvent::kFlagOption;
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL: return KeyEvent::kFlagControl;
    case KEY_FN: return kFlagFunction;
    default: return 0;
    }
}

bool isFlagKey(quint16 evdevCode) { return evdevCode == KEY_CAPSLOCK || modifierFlag(evdevCode) != 0; }

std::span<const quint16> modifierKeys() { return kModifierKeys; }

} // namespace EvdevKeyMap
