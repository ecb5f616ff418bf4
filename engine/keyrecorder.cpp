/*
 * Turns key events into a list of key names while a recording is on. Two routes fill m_keys: the
 * local and global monitors build a whole combination from an event's key code and modifier flags
 * and pass it through updateKeys to takeKeys on the main queue, while recordKeyEvent translates a
 * HID usage and appends a single name at once. m_isRecording gates the monitor callbacks and
 * recordKeyEvent, so startRecording sets it before it installs the monitors and stopRecording
 * clears it before it removes them. The device id arrives by notification and is sent along with a
 * new combination.
 */
#include "engine/keyrecorder.h"

#include "engine/keynames.h"
#include "engine/shortcutservice.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"

#include <QPointer>
#include <QStringBuilder>

#include <array>
#include <utility>

using ConsoleLines::say;
using ConsoleLines::sayKeys;

namespace {
// A virtual key code with its name. The name is a pointer to a literal, which lets the tables be
// constexpr and keeps the pointer good for the life of the program.
struct Row
{
    quint16 code;
    const char16_t *name;
};

// The left-hand modifiers carry the plain names and the right-hand ones a Right prefix.
// isModifierName compares against these spellings without regard to case, so renaming a modifier
// here means changing its list too.
constexpr auto kSpecialKeys = std::to_array<Row>({
    {36, u"Return"},
    {48, u"Tab"},
    {49, u"Space"},
    {51, u"Delete"},
    {53, u"Escape"},
    {55, u"Command"},
    {56, u"Shift"},
    {57, u"CapsLock"},
    {58, u"Option"},
    {59, u"Control"},
    {54, u"RightCommand"},
    {60, u"RightShift"},
    {61, u"RightOption"},
    {62, u"RightControl"},
    {63, u"Function"},
    {122, u"F1"},
    {120, u"F2"},
    {99, u"F3"},
    {118, u"F4"},
    {96, u"F5"},
    {97, u"F6"},
    {98, u"F7"},
    {100, u"F8"},
    {101, u"F9"},
    {109, u"F10"},
    {103, u"F11"},
    {111, u"F12"},
    {105, u"F13"},
    {107, u"F14"},
    {113, u"F15"},
    {106, u"F16"},
    {64, u"F17"},
    {79, u"F18"},
    {80, u"F19"},
    {90, u"F20"},
    {114, u"Help"},
    {115, u"Home"},
    {116, u"PageUp"},
    {117, u"ForwardDelete"},
    {119, u"End"},
    {121, u"PageDown"},
    {123, u"LeftArrow"},
    {124, u"RightArrow"},
    {125, u"DownArrow"},
    {126, u"UpArrow"},
});

// Code 0 is a real key, A, so zero can't serve as a mark for "no key" anywhere in this file.
constexpr auto kLetters = std::to_array<Row>({
    {0, u"A"},
    {11, u"B"},
    {8, u"C"},
    {2, u"D"},
    {14, u"E"},
    {3, u"F"},
    {5, u"G"},
    {4, u"H"},
    {34, u"I"},
    {38, u"J"},
    {40, u"K"},
    {37, u"L"},
    {46, u"M"},
    {45, u"N"},
    {31, u"O"},
    {35, u"P"},
    {12, u"Q"},
    {15, u"R"},
    {1, u"S"},
    {17, u"T"},
    {32, u"U"},
    {9, u"V"},
    {13, u"W"},
    {7, u"X"},
    {16, u"Y"},
    {6, u"Z"},
});

// No code here also stands in the two tables above; keyName relies on that to give one name
// whatever the order of its lookups.
constexpr auto kDigitsAndSymbols = std::to_array<Row>({
    {29, u"0"},
    {18, u"1"},
    {19, u"2"},
    {20, u"3"},
    {21, u"4"},
    {23, u"5"},
    {22, u"6"},
    {26, u"7"},
    {28, u"8"},
    {25, u"9"},
    {27, u"-"},
    {24, u"="},
    {33, u"["},
    {30, u"]"},
    {42, u"\\"},
    {41, u";"},
    {39, u"'"},
    {50, u"`"},
    {43, u","},
    {47, u"."},
    {44, u"/"},
});

// Keyboard-page usages (HID Usage Tables, page 7) of the keys named above, with their virtual
// key codes. The keyboard's input watch reports usages, whose numbers mean other keys in the
// virtual code tables (usage 4 is A, virtual code 4 is H).
constexpr auto kUsageToVirtual = std::to_array<std::pair<quint16, quint16>>({
    {0x04, 0},
    {0x05, 11},
    {0x06, 8},
    {0x07, 2},
    {0x08, 14},
    {0x09, 3},
    {0x0A, 5},
    {0x0B, 4},
    {0x0C, 34},
    {0x0D, 38},
    {0x0E, 40},
    {0x0F, 37},
    {0x10, 46},
    {0x11, 45},
    {0x12, 31},
    {0x13, 35},
    {0x14, 12},
    {0x15, 15},
    {0x16, 1},
    {0x17, 17},
    {0x18, 32},
    {0x19, 9},
    {0x1A, 13},
    {0x1B, 7},
    {0x1C, 16},
    {0x1D, 6},
    {0x1E, 18},
    {0x1F, 19},
    {0x20, 20},
    {0x21, 21},
    {0x22, 23},
    {0x23, 22},
    {0x24, 26},
    {0x25, 28},
    {0x26, 25},
    {0x27, 29},
    {0x28, 36},
    {0x29, 53},
    {0x2A, 51},
    {0x2B, 48},
    {0x2C, 49},
    {0x2D, 27},
    {0x2E, 24},
    {0x2F, 33},
    {0x30, 30},
    {0x31, 42},
    {0x33, 41},
    {0x34, 39},
    {0x35, 50},
    {0x36, 43},
    {0x37, 47},
    {0x38, 44},
    {0x39, 57},
    {0x3A, 122},
    {0x3B, 120},
    {0x3C, 99},
    {0x3D, 118},
    {0x3E, 96},
    {0x3F, 97},
    {0x40, 98},
    {0x41, 100},
    {0x42, 101},
    {0x43, 109},
    {0x44, 103},
    {0x45, 111},
    {0x49, 114},
    {0x4A, 115},
    {0x4B, 116},
    {0x4C, 117},
    {0x4D, 119},
    {0x4E, 121},
    {0x4F, 124},
    {0x50, 123},
    {0x51, 125},
    {0x52, 126},
    {0x68, 105},
    {0x69, 107},
    {0x6A, 113},
    {0x6B, 106},
    {0x6C, 64},
    {0x6D, 79},
    {0x6E, 80},
    {0x6F, 90},
    {0x75, 114},
    {0xE0, 59},
    {0xE1, 56},
    {0xE2, 58},
    {0xE3, 55},
    {0xE4, 62},
    {0xE5, 60},
    {0xE6, 61},
    {0xE7, 54},
});

// Stops the build when a row is lost or added by accident. It checks the counts only, not that
// codes are unique.
static_assert(kSpecialKeys.size() == 45 && kLetters.size() == 26 && kDigitsAndSymbols.size() == 21);

// A linear search over one table; null means the code isn't in it, which keyName uses to move on
// to the next table.
template <std::size_t N>
const char16_t *lookUp(const std::array<Row, N> &table, quint16 code)
{
    for (const Row &row : table) {
        if (row.code == code)
            return row.name;
    }
    return nullptr;
}

// Only these four flags take part in the comparison of held modifiers. Without the mask, a change
// in some other flag bit could pass for a newly pressed modifier in handleFlagsChanged.
constexpr quint64 kModifierMask
    = KeyEvent::kFlagCommand | KeyEvent::kFlagOption | KeyEvent::kFlagControl | KeyEvent::kFlagShift;

// The event types asked of both monitors are the ones handleEvent switches over, so a new type has
// to be added in both places.
constexpr quint64 kMonitorMask = KeyMonitors::maskBit(KeyMonitors::Event::Type::keyDown)
    | KeyMonitors::maskBit(KeyMonitors::Event::Type::keyUp)
    | KeyMonitors::maskBit(KeyMonitors::Event::Type::flagsChanged);

QString typeText(const KeyMonitors::Event &event) { return QString::number(quint32(event.type)); }

} // namespace

KeyRecorder::KeyRecorder()
{
    NotificationCenter &center = Platform::current().notificationCenter();
    // The callbacks capture a plain this, so the registration must not outlive the object; passing
    // this as the last argument is what lets the destructor remove both by owner.
    center.addObserver(
        kKeyboardDeviceChangedNotification,
        [this](const QVariantMap &info) { handleKeyboardDeviceChanged(info); }, this);
    center.addObserver(
        kKeyboardMonitoringStartedNotification,
        [this](const QVariantMap &info) { handleKeyboardMonitoringStarted(info); }, this);
}

KeyRecorder::~KeyRecorder()
{
    // Takes the monitors down and posts the end notification even when no recording was on, while
    // the members are still alive.
    stopRecording();
    Platform::current().notificationCenter().removeObservers(this);
}

KeyRecorder &KeyRecorder::shared() { return SharedInstances::get<KeyRecorder>(); }

void KeyRecorder::setKeys(const QStringList &keys)
{
    // Setting an equal list emits nothing, so clearing an already empty list at the start of a
    // recording is silent.
    if (m_keys == keys)
        return;
    m_keys = keys;
    emit keysChanged();
}

void KeyRecorder::setIsRecording(bool on)
{
    if (m_isRecording == on)
        return;
    m_isRecording = on;
    emit isRecordingChanged();
}

void KeyRecorder::startRecording()
{
    say(QStringLiteral("KeyRecorder - 开始录制按键"));
    // A second start replaces the monitors of the first instead of stacking a second pair.
    removeMonitors();
    // Must come before the monitors are added, because their callbacks drop events while this is
    // false.
    setIsRecording(true);
    setKeys({});
    // Forgets the modifiers of an earlier recording. With 0 here, a modifier that is already down
    // counts as newly pressed at the first flags event that reports it.
    m_heldModifiers = 0;
    Platform::current().notificationCenter().post(kKeyRecordingStartedNotification);

    KeyMonitors &monitors = Platform::current().keyMonitors();
    // The callbacks are held by the monitors, so they capture a guarded pointer that turns null
    // when the recorder is destroyed.
    const QPointer<KeyRecorder> self(this);
    m_localMonitor = monitors.addLocalMonitor(kMonitorMask, [self](const KeyMonitors::Event &event) {
        if (!self || !self->m_isRecording)
            return false;
        // The explicit QString return type matters: with QStringBuilder the % operator gives an
        // expression that may refer to temporaries, and it has to become a string before they go.
        sayKeys([&]() -> QString {
            return QStringLiteral("KeyRecorder - 本地监视器捕获事件: ") % typeText(event);
        });
        self->handleEvent(event);
        // Returning true takes the event away from the application, so typing a combination
        // doesn't also trigger something in its own windows; false above lets the event through.
        return true;
    });
    // Events of other applications can only be observed, so this callback has no result to return.
    m_globalMonitor = monitors.addGlobalMonitor(kMonitorMask, [self](const KeyMonitors::Event &event) {
        if (!self || !self->m_isRecording)
            return;
        sayKeys([&]() -> QString {
            return QStringLiteral("KeyRecorder - 全局监视器捕获事件: ") % typeText(event);
        });
        self->handleEvent(event);
    });
}

void KeyRecorder::stopRecording()
{
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyRecorder - 停止录制按键，已录制: ") % describeNames(m_keys);
    });
    setIsRecording(false);
    removeMonitors();
    // m_keys isn't cleared on stopping, so the payload carries the final list as it stands at this
    // moment, which is empty if nothing was recorded.
    Platform::current().notificationCenter().post(
        kKeyRecordingEndedNotification, {{QStringLiteral("recordedKeys"), m_keys}});
}

void KeyRecorder::removeMonitors()
{
    KeyMonitors &monitors = Platform::current().keyMonitors();
    // Walks pointers to the two members so that the token can be reset in place. A token of 0
    // means no monitor, which makes a repeated call find nothing to remove.
    for (KeyMonitors::Token *token : {&m_localMonitor, &m_globalMonitor}) {
        if (*token) {
            monitors.removeMonitor(*token);
            *token = 0;
        }
    }
}

// All three branches refresh m_heldModifiers, so the next flagsChanged event is compared with the
// state after the latest event of whatever type.
void KeyRecorder::handleEvent(const KeyMonitors::Event &event)
{
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyRecorder - 处理按键事件: 类型=") % typeText(event)
            % QStringLiteral(", 键码=") % QString::number(event.keyCode) % QStringLiteral(", 修饰键=")
            % QString::number(event.flags);
    });
    switch (event.type) {
    case KeyMonitors::Event::Type::keyDown: handleKeyDown(event); break;
    case KeyMonitors::Event::Type::flagsChanged: handleFlagsChanged(event); break;
    case KeyMonitors::Event::Type::keyUp:
        // Releasing a key never changes the combination, but its flags say what is still held.
        m_heldModifiers = event.flags & kModifierMask;
        break;
    }
}

void KeyRecorder::handleKeyDown(const KeyMonitors::Event &event)
{
    // Stored before the repeat check, since a repeat still tells which modifiers are down.
    m_heldModifiers = event.flags & kModifierMask;
    // A repeat is the key still held, not a new combination: after Shift, Command, A with
    // Shift let go first, A's repeats carry Command alone and would turn it into Command, A.
    if (event.autorepeat)
        return;
    // With Shift and Command held and key code 8, the list grows from C to Command, C and then to
    // Shift, Command, C. A key whose own name is a modifier is left out, because the flags below
    // supply it under its plain name.
    const QString name = keyName(event.keyCode);
    QStringList keys;
    if (!isModifierName(name))
        keys.append(name);
    // Each goes in front of the ones before it: Shift, Control, Option, Command, key.
    if (event.flags & KeyEvent::kFlagCommand)
        keys.prepend(QStringLiteral("Command"));
    if (event.flags & KeyEvent::kFlagOption)
        keys.prepend(QStringLiteral("Option"));
    if (event.flags & KeyEvent::kFlagControl)
        keys.prepend(QStringLiteral("Control"));
    if (event.flags & KeyEvent::kFlagShift)
        keys.prepend(QStringLiteral("Shift"));
    if (!keys.isEmpty())
        updateKeys(keys);
}

void KeyRecorder::handleFlagsChanged(const KeyMonitors::Event &event)
{
    // Pressing Shift while Command is down gives a held set of both against a former set of
    // Command, so the new bit is Shift and the list becomes Command, Shift. Letting Shift go
    // leaves no new bit and returns early.
    const quint64 held = event.flags & kModifierMask;
    // Stores the new state and yields the old one in one step, so the early return below can't
    // leave a stale value behind.
    const quint64 before = std::exchange(m_heldModifiers, held);
    // Letting modifiers go keeps the combination, whether the last one or only some of them
    // (Shift, Command, A survives releasing Shift first); only a newly pressed one is news.
    if (!held || !(held & ~before))
        return;
    QStringList keys;
    if (held & KeyEvent::kFlagCommand)
        keys.append(QStringLiteral("Command"));
    if (held & KeyEvent::kFlagOption)
        keys.append(QStringLiteral("Option"));
    if (held & KeyEvent::kFlagControl)
        keys.append(QStringLiteral("Control"));
    if (held & KeyEvent::kFlagShift)
        keys.append(QStringLiteral("Shift"));
    updateKeys(keys);
}

// Lets the event callback return before m_keys changes and observers run. The list is copied into
// the closure, and the guarded pointer covers a recorder destroyed before its turn comes.
void KeyRecorder::updateKeys(const QStringList &keys)
{
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyRecorder - 当前按下的所有键: ") % describeNames(keys);
    });
    const QPointer<KeyRecorder> self(this);
    Platform::current().mainQueue().async([self, keys] {
        if (self)
            self->takeKeys(keys);
    });
}

void KeyRecorder::takeKeys(QStringList keys)
{
    // The list is taken by value so that empty names can be dropped here without touching the
    // caller's. If nothing is left, the present combination stays.
    keys.removeIf([](const QString &name) { return name.isEmpty(); });
    if (keys.isEmpty() || keys == m_keys)
        return;
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyRecorder - 更新按键列表: ") % describeNames(m_keys) % QStringLiteral(" -> ")
            % describeNames(keys);
    });
    // Comes before the notifications, so an observer that reads keys() sees the same list as the
    // payload. The log line above has to run earlier still, as it shows the old list.
    setKeys(keys);
    // The deviceId entry is a string even when no device is set, unlike the notification in
    // setBluetoothDeviceId, which sends a null value in that case.
    const QVariantMap payload{{QStringLiteral("keys"), keys},
        {QStringLiteral("deviceId"), m_bluetoothDeviceId.value_or(QStringLiteral(""))}};
    NotificationCenter &center = Platform::current().notificationCenter();
    center.post(kKeyRecorderKeysChangedNotification, payload);
    center.post(kKeyRecordedNotification, payload);
    UserDefaults &defaults = Platform::current().userDefaults();
    defaults.setObject(kLastRecordedKeysDefaultsKey, keys);
    defaults.synchronize();
}

// Posts on every call, even for an id equal to the present one. Without an id the payload still
// holds the deviceId key, with a null value.
void KeyRecorder::setBluetoothDeviceId(const std::optional<QString> &id)
{
    say(QStringLiteral("KeyRecorder - 设置蓝牙设备ID: ") % id.value_or(QStringLiteral("无")));
    m_bluetoothDeviceId = id;
    Platform::current().notificationCenter().post(kKeyRecorderDeviceChangedNotification,
        {{QStringLiteral("deviceId"), id ? QVariant(*id) : QVariant::fromValue(nullptr)}});
}

void KeyRecorder::handleKeyboardDeviceChanged(const QVariantMap &userInfo)
{
    // No id (a cleared selection) leaves the one we have.
    if (const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("deviceId"))) {
        say(QStringLiteral("KeyRecorder - 收到键盘设备变更通知，设备ID: ") % *id);
        setBluetoothDeviceId(id);
    }
}

void KeyRecorder::handleKeyboardMonitoringStarted(const QVariantMap &userInfo)
{
    // As with a device change, a notification without a string id is ignored.
    if (const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("deviceId"))) {
        say(QStringLiteral("KeyRecorder - 收到键盘监控启动通知，设备ID: ") % *id);
        setBluetoothDeviceId(id);
    }
}

// Appends to the present combination instead of replacing it. With Command recorded, a press of
// usage 0x06 maps to code 8 and gives Command, C. Releases change nothing, and neither the
// defaults nor the combination notifications of takeKeys are involved.
void KeyRecorder::recordKeyEvent(quint32 usage, bool pressed)
{
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyRecorder - 记录按键事件: keyCode=") % QString::number(usage)
            % QStringLiteral(", isPressed=") % (pressed ? QStringLiteral("true") : QStringLiteral("false"));
    });
    if (!pressed || !m_isRecording)
        return;
    // A usage of no key we name (error codes, keypad, media keys) adds nothing rather than
    // the name of whichever key has that number as its virtual code.
    const std::optional<quint16> code = virtualKeyCodeForHidUsage(usage);
    if (!code)
        return;
    const QString name = keyName(*code);
    sayKeys([&]() -> QString { return QStringLiteral("KeyRecorder - 添加按键: ") % name; });
    // A name already in the list, whether from an earlier report or from the monitors, is not
    // added twice and not announced.
    if (m_keys.contains(name))
        return;
    setKeys(m_keys + QStringList{name});
    Platform::current().notificationCenter().post(
        kKeyRecordedKeyNotification, {{QStringLiteral("key"), name}, {QStringLiteral("keys"), m_keys}});
}

QString KeyRecorder::keyName(quint16 keyCode)
{
    // Pairs the result of a table lookup with the log text for that table; all three lookups run
    // before the loop picks the one that hit.
    const struct
    {
        const char16_t *name;
        const char16_t *line;
    } hits[] = {
        {lookUp(kSpecialKeys, keyCode), u"KeyRecorder - 特殊按键: "},
        {lookUp(kLetters, keyCode), u"KeyRecorder - 字母按键: "},
        {lookUp(kDigitsAndSymbols, keyCode), u"KeyRecorder - 数字或符号按键: "},
    };
    for (const auto &hit : hits) {
        if (!hit.name)
            continue;
        const QString name = QString::fromUtf16(hit.name);
        sayKeys([&]() -> QString {
            return QString::fromUtf16(hit.line) % QString::number(keyCode) % QStringLiteral(" -> ") % name;
        });
        return name;
    }
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyRecorder - 未识别的按键: ") % QString::number(keyCode);
    });
    // Gives a distinct name to an unlisted code, so it can still be recorded: code 10 becomes
    // Key10.
    return QStringLiteral("Key") % QString::number(keyCode);
}

// Ignores case and accepts both sides' names. CapsLock and Function are not in the list, so
// handleKeyDown would keep them as ordinary keys.
bool KeyRecorder::isModifierName(const QString &name)
{
    static const QStringList modifiers{QStringLiteral("command"), QStringLiteral("control"),
        QStringLiteral("option"), QStringLiteral("shift"), QStringLiteral("rightcommand"),
        QStringLiteral("rightcontrol"), QStringLiteral("rightoption"), QStringLiteral("rightshift")};
    return modifiers.contains(name.toLower());
}

// The comparison is made at the full 32 bits, so a large usage can't be cut down to a listed one.
// Two usages may share a code: 0x49 and 0x75 both give 114.
std::optional<quint16> KeyRecorder::virtualKeyCodeForHidUsage(quint32 usage)
{
    for (const auto &[hidUsage, code] : kUsageToVirtual) {
        if (hidUsage == usage)
            return code;
    }
    return std::nullopt;
}
