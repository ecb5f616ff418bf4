#include "devices/keyboardservice.h"

#include "platform/alerts.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"
#include "platform/workspace.h"

#include <QStringBuilder>

using ConsoleLines::say;
using ConsoleLines::sayKeys;

namespace {

const QString kKeyboardMonitoringStarted = QStringLiteral("KeyboardMonitoringStarted");
const QString kKeyboardMonitoringStopped = QStringLiteral("KeyboardMonitoringStopped");
const QString kKeyboardDeviceChanged = QStringLiteral("KeyboardDeviceChanged");

// Keeps the deviceId entry present in a notification even without a device: the variant then holds
// a null pointer value and is not an invalid variant.
QVariant idOrNull(const std::optional<QString> &id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}

// Modifier keys (Command, Shift, Caps Lock, Option, Control, left and right, and Fn) reach the
// taps as flags; a table entry for one of them never applies.
bool isModifierKey(quint16 code) { return code >= 54 && code <= 63; }

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // Escaped as the dictionary form escapes them, so a stored id cannot break the line.
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + u'"';
}

// The two functions turn one key and one value into text, so the same loop serves nested tables.
// QMap iterates in ascending key order, which makes the line the same for equal tables.
template <class Map, class Key, class Value>
QString describeMap(const Map &map, Key key, Value value)
{
    if (map.isEmpty())
        return QStringLiteral("[:]");
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(key(it.key()) % QStringLiteral(": ") % value(it.value()));
    return u'[' + entries.join(QStringLiteral(", ")) + u']';
}

} // namespace

KeyboardService::KeyboardService()
{
    // Loaded before the observers exist, so the first start notification finds the table in place.
    loadKeyMappings();
    NotificationCenter &center = Platform::current().notificationCenter();
    center.addObserver(
        kKeyboardMonitoringStarted,
        [this](const QVariantMap &info) { handleKeyboardMonitoringStarted(info); }, this);
    center.addObserver(
        kKeyboardMonitoringStopped,
        [this](const QVariantMap &info) { handleKeyboardMonitoringStopped(info); }, this);
}

KeyboardService::~KeyboardService()
{
    Platform::current().notificationCenter().removeObservers(this);
    // The callback holds `this`: the tap must not outlive the service.
    if (m_eventTap)
        Platform::current().eventTaps().invalidateTap(m_eventTap);
}

KeyboardService &KeyboardService::shared() { return SharedInstances::get<KeyboardService>(); }

// Reads the text by hand to accept at most one sign and ASCII digits; spaces, digits of other
// scripts and a second sign give no value. For example +11 gives 11, 007 gives 7 and -5 gives
// none.
std::optional<quint16> KeyboardService::parseKeyCode(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (text.startsWith(u'+')) {
        at = 1;
    } else if (text.startsWith(u'-')) {
        at = 1;
        negative = true;
    }
    // An empty text or a sign on its own has no digits and must not read as 0.
    if (at == text.size())
        return std::nullopt;
    quint32 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + quint32(c - u'0');
        // Checked after each digit, so value is at most 65535 before the next step and at most
        // 655359 after it, which cannot overflow 32 bits. For 65536 the fifth digit gives 6553 *
        // 10 + 6, and the text is refused.
        if (value > 0xFFFF)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return quint16(value);
}

// Two levels of strictness: a wrong shape anywhere rejects the whole value, while a pair whose
// text is no valid code is left out and the rest is kept. A device whose pairs are all left out
// still gets an empty table.
std::optional<KeyboardService::DeviceMappings> KeyboardService::parseMappings(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap devices = stored.toMap();
    // The whole value has one shape or counts as no table: check it all before loading any.
    for (const QVariant &pairs : devices) {
        if (pairs.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        for (const QVariant &replacement : pairs.toMap()) {
            if (replacement.typeId() != QMetaType::QString)
                return std::nullopt;
        }
    }
    DeviceMappings mappings;
    for (auto device = devices.cbegin(); device != devices.cend(); ++device) {
        KeyMap table;
        const QVariantMap pairs = device.value().toMap();
        for (auto pair = pairs.cbegin(); pair != pairs.cend(); ++pair) {
            const std::optional<quint16> source = parseKeyCode(pair.key());
            const std::optional<quint16> replacement = parseKeyCode(pair.value().toString());
            // Different texts can mean the same code, and the last one inserted wins. With +11 and
            // 11 as keys, +11 sorts first, so the replacement under 11 stays.
            if (source && replacement)
                table.insert(*source, *replacement);
        }
        mappings.insert(device.key(), table);
    }
    return mappings;
}

QString KeyboardService::describe(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return describeMap(
            value.toMap(), [](const QString &k) { return quoted(k); },
            [](const QVariant &v) { return describe(v); });
    if (value.typeId() == QMetaType::QString)
        return quoted(value.toString());
    return value.toString();
}

QString KeyboardService::describe(const DeviceMappings &mappings)
{
    return describeMap(
        mappings, [](const QString &k) { return quoted(k); },
        [](const KeyMap &table) {
            return describeMap(
                table, [](quint16 k) { return QString::number(k); },
                [](quint16 v) { return QString::number(v); });
        });
}

void KeyboardService::loadKeyMappings()
{
    say(QStringLiteral("KeyboardService - 开始加载按键映射"));
    // Emptied before parsing, so a missing or malformed stored value leaves no mappings and does
    // not keep the old ones.
    m_deviceMappings.clear();
    const QVariant stored = Platform::current().userDefaults().object(kKeyboardMappingsDefaultsKey);
    const std::optional<DeviceMappings> mappings = parseMappings(stored);
    if (!mappings) {
        say(QStringLiteral("KeyboardService - 没有找到保存的按键映射"));
        return;
    }
    sayKeys(
        [&]() -> QString { return QStringLiteral("KeyboardService - 读取到映射数据: ") % describe(stored); });
    for (auto device = mappings->cbegin(); device != mappings->cend(); ++device) {
        for (auto pair = device->cbegin(); pair != device->cend(); ++pair) {
            sayKeys([&]() -> QString {
                return QStringLiteral("KeyboardService - 加载映射: 设备[") % device.key()
                    % QStringLiteral("] ") % QString::number(pair.key()) % QStringLiteral(" -> ")
                    % QString::number(pair.value());
            });
        }
    }
    m_deviceMappings = *mappings;
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyboardService - 完成加载按键映射，当前映射: ") % describe(m_deviceMappings);
    });
    // Queued, so observers run after this call has returned, even when it comes from the
    // constructor and the service is still being made.
    Platform::current().mainQueue().async(
        [] { Platform::current().notificationCenter().post(kKeyMappingChangedNotification); });
}

void KeyboardService::startEventTap()
{
    if (m_isMonitoring) {
        say(QStringLiteral("KeyboardService - 已经在监控中，不需要重新启动"));
        return;
    }
    say(QStringLiteral("KeyboardService - 开始监听键盘事件..."));
    EventTaps &taps = Platform::current().eventTaps();
    const quint64 mask
        = KeyEvent::maskBit(KeyEvent::Type::keyDown) | KeyEvent::maskBit(KeyEvent::Type::keyUp);
    // The destructor invalidates the tap, so `this` outlives every call of the callback.
    const EventTaps::TapId tap = taps.createTap(mask, [this](KeyEvent::Type type, const KeyEvent &event) {
        const KeyEvent out = handleTapEvent(type, event);
        if (type == KeyEvent::Type::tapDisabledByTimeout || type == KeyEvent::Type::tapDisabledByUserInput)
            onTapDisabled();
        return std::optional(out);
    });
    if (!tap) {
        say(QStringLiteral("KeyboardService - 创建事件监听失败，可能需要辅助功能权限"));
        Platform::current().mainQueue().async([this] { showAccessibilityAlert(); });
        // m_eventTap and m_isMonitoring are still unset here, so a later start tries again, for
        // instance once permission is given.
        return;
    }
    m_eventTap = tap;
    taps.enableTap(tap, true);
    m_isMonitoring = true;
    say(QStringLiteral("KeyboardService - 键盘事件监听已启动"));
    Platform::current().notificationCenter().post(kKeyboardServiceMonitoringStartedNotification,
        {{QStringLiteral("deviceId"), idOrNull(m_activeDeviceId)}});
}

void KeyboardService::onTapDisabled()
{
    // A tap the system has switched off (its keyboard failed or went away) never runs again:
    // stop it for good, so isMonitoring says so and the next start makes a new one.
    if (m_isMonitoring)
        stopEventTap();
}

void KeyboardService::stopEventTap()
{
    if (!m_isMonitoring) {
        say(QStringLiteral("KeyboardService - 未在监控中，无需停止"));
        return;
    }
    say(QStringLiteral("KeyboardService - 停止键盘事件监听..."));
    if (m_eventTap) {
        EventTaps &taps = Platform::current().eventTaps();
        taps.enableTap(m_eventTap, false);
        taps.invalidateTap(m_eventTap);
        // Zeroed so that the destructor does not invalidate the same tap a second time.
        m_eventTap = 0;
    }
    m_isMonitoring = false;
    say(QStringLiteral("KeyboardService - 键盘事件监听已停止"));
    Platform::current().notificationCenter().post(kKeyboardServiceMonitoringStoppedNotification,
        {{QStringLiteral("deviceId"), idOrNull(m_activeDeviceId)}});
}

void KeyboardService::showAccessibilityAlert()
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::warning;
    alert.messageText = QStringLiteral("需要辅助功能权限");
    alert.informativeText
        = QStringLiteral("请允许本应用读取键盘并写入 /dev/uinput（将当前用户加入 input 用户组，并安装随附的 "
                         "udev 规则 70-tarnello-input.rules），以便监听键盘快捷键。");
    alert.buttons = {QStringLiteral("查看设置方法"), QStringLiteral("取消")};
    Platform::current().alerts().show(alert, [](int response) {
        if (response == Alerts::kFirstButtonResponse)
            Platform::current().workspace().openPermissionSettings();
    });
}

void KeyboardService::setActiveDevice(const std::optional<QString> &deviceId)
{
    say(QStringLiteral("KeyboardService - 设置活动设备: ") % (deviceId ? *deviceId : QStringLiteral("无")));
    // Compared before the assignment below: once m_activeDeviceId has the new id, the change could
    // no longer be seen. A running tap is restarted from A to B, but not from A to A, nor from A
    // to none, where the tap stays and shouldProcessEvent turns the events away.
    const bool restart = m_isMonitoring && deviceId && deviceId != m_activeDeviceId;
    m_activeDeviceId = deviceId;
    Platform::current().notificationCenter().post(
        kKeyboardDeviceChanged, {{QStringLiteral("deviceId"), idOrNull(deviceId)}});
    if (restart) {
        stopEventTap();
        startEventTap();
    }
}

void KeyboardService::handleKeyboardMonitoringStarted(const QVariantMap &userInfo)
{
    const std::optional<QString> id = NotificationCenter::string(userInfo, QStringLiteral("deviceId"));
    if (!id)
        return;
    say(QStringLiteral("KeyboardService - 收到键盘监控启动通知，设备ID: ") % *id);
    // Device first, then tap, so the started notification carries this id. If the tap already
    // runs, setActiveDevice restarts it for a new keyboard, and startEventTap returns early when
    // it finds it running.
    setActiveDevice(*id);
    startEventTap();
}

// m_activeDeviceId stays as it was; events are refused after this because m_isMonitoring is false.
void KeyboardService::handleKeyboardMonitoringStopped(const QVariantMap &)
{
    say(QStringLiteral("KeyboardService - 收到键盘监控停止通知"));
    stopEventTap();
}

bool KeyboardService::shouldProcessEvent(const KeyEvent &event)
{
    // Asked once per key event: its lines are key lines, whatever they carry.
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyboardService - 事件源状态ID: ") % QString::number(event.sourceStateId);
    });
    if (!m_isMonitoring || !m_activeDeviceId) {
        sayKeys(
            [] { return QStringLiteral("KeyboardService - 监控未启用或没有活动设备ID，不处理键盘事件"); });
        return false;
    }
    // Keys this process posted come from no keyboard, so never from the active one. Which
    // physical keyboard an event comes from is the platform's to tell: a platform that can
    // rewrite one keyboard shows this tap that keyboard's events only.
    if (event.synthetic)
        return false;
    sayKeys([] { return QStringLiteral("KeyboardService - 监控已启用，有活动设备ID，允许处理事件"); });
    return true;
}

// Returns the given event untouched unless a mapping applies. A key that passes shouldProcessEvent
// is announced with its original code, whether or not the table holds it, so observers learn what
// was pressed and not what it became.
KeyEvent KeyboardService::handleTapEvent(KeyEvent::Type type, const KeyEvent &event)
{
    const quint16 code = event.keyCode;
    const bool isPressed = type == KeyEvent::Type::keyDown;
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyboardService - 处理按键事件: 按键[") % QString::number(code)
            % QStringLiteral("] ") % (isPressed ? QStringLiteral("按下") : QStringLiteral("释放"));
    });
    if (!shouldProcessEvent(event)) {
        sayKeys([] { return QStringLiteral("KeyboardService - 事件不来自蓝牙键盘，不处理"); });
        return event;
    }
    // Copied, because the queued task may run after another keyboard has become active. It also
    // serves the lookup below; shouldProcessEvent has made sure the optional holds a value.
    const QString deviceId = *m_activeDeviceId;
    Platform::current().mainQueue().async([code, isPressed, deviceId] {
        Platform::current().notificationCenter().post(kKeyboardStateChangedNotification,
            {{QStringLiteral("keyCode"), quint32(code)}, {QStringLiteral("isPressed"), isPressed},
                {QStringLiteral("deviceID"), deviceId}});
    });
    const auto table = m_deviceMappings.constFind(deviceId);
    // The order matters: table may be dereferenced only after the comparison with cend, which
    // covers a keyboard without stored mappings.
    if (isModifierKey(code) || table == m_deviceMappings.cend() || !table->contains(code)) {
        sayKeys([] { return QStringLiteral("KeyboardService - 没有找到映射，保持原始按键"); });
        return event;
    }
    const quint16 replacement = table->value(code);
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyboardService - 应用映射: ") % QString::number(code) % QStringLiteral(" -> ")
            % QString::number(replacement);
    });
    // A new event is filled from the old one. With a table entry 0 to 11, a press of 0 with Shift
    // held becomes a press of 11 with the same flags, time and repeat mark. The release of 0 maps
    // to 11 in the same way, so press and release match while the table is unchanged.
    KeyEvent out;
    out.type = isPressed ? KeyEvent::Type::keyDown : KeyEvent::Type::keyUp;
    out.keyCode = replacement;
    out.sourceStateId = kHidSystemStateId;
    out.flags = event.flags;
    out.timestamp = event.timestamp;
    out.autorepeat = event.autorepeat;
    sayKeys([&]() -> QString {
        return QStringLiteral("KeyboardService - 成功创建映射事件: ") % QString::number(replacement);
    });
    return out;
}
