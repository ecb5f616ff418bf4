#include "engine/shortcutkeytap.h"

#include "engine/shortcutservice.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/mainqueue.h"
#include "platform/platform.h"

#include <QStringBuilder>

using ConsoleLines::say;
using ConsoleLines::sayKeys;

ShortcutKeyTap::ShortcutKeyTap(ShortcutService &service)
    : m_service(service)
    , m_lastKeyPressTime(Platform::current().clock().monotonic())
{ }

ShortcutKeyTap::~ShortcutKeyTap()
{
    if (m_eventTap)
        Platform::current().eventTaps().invalidateTap(m_eventTap);
}

bool ShortcutKeyTap::install()
{
    EventTaps &taps = Platform::current().eventTaps();
    const quint64 mask
        = KeyEvent::maskBit(KeyEvent::Type::keyDown) | KeyEvent::maskBit(KeyEvent::Type::keyUp);
    // The tap dies with this object (the destructor invalidates it), so `this` stays valid.
    const EventTaps::TapId tap = taps.createTap(mask, [this](KeyEvent::Type type, const KeyEvent &event) {
        return std::optional(handleKeyEvent(type, event));
    });
    if (!tap)
        return false;
    m_eventTap = tap;
    taps.enableTap(tap, true);
    return true;
}

void ShortcutKeyTap::remove()
{
    if (m_eventTap) {
        EventTaps &taps = Platform::current().eventTaps();
        taps.enableTap(m_eventTap, false);
        taps.invalidateTap(m_eventTap);
        m_eventTap = 0;
    }
    m_currentPressedKeys.clear();
}

std::optional<QString> ShortcutKeyTap::keyName(quint16 keyCode)
{
    const QString *name = KeyNames::keyName(keyCode);
    return name ? std::optional(*name) : std::nullopt;
}

bool ShortcutKeyTap::shouldProcessEvent(const KeyEvent &event) const
{
    // Asked once per key event: its lines are key lines, whatever they carry.
    if (!m_service.isMonitoring()) {
        sayKeys([] { return QStringLiteral("ShortcutService - 监控未启用，不处理键盘事件"); });
        return false;
    }
    if (m_service.activeBluetoothDeviceId())
        sayKeys([&]() -> QString {
            return QStringLiteral("ShortcutService - 事件源状态ID: ") % QString::number(event.sourceStateId);
        });
    else
        sayKeys(
            [] { return QStringLiteral("ShortcutService - 没有指定活动蓝牙设备，允许处理所有键盘事件"); });
    return true;
}

KeyEvent ShortcutKeyTap::handleKeyEvent(KeyEvent::Type type, const KeyEvent &event)
{
    // Keys this process posted itself pass on untouched and are never matched: a shortcut
    // bound to the keys of its own action would otherwise fire itself for ever.
    if (event.synthetic)
        return event;
    const bool isKeyDown = type == KeyEvent::Type::keyDown;
    sayKeys([&]() -> QString {
        return QStringLiteral("ShortcutService - 按键事件: keycode=") % QString::number(event.keyCode)
            % QStringLiteral(", isKeyDown=") % (isKeyDown ? QStringLiteral("true") : QStringLiteral("false"))
            % QStringLiteral(", sourceDeviceID=device_") % QString::number(event.sourceStateId);
    });
    if (!shouldProcessEvent(event))
        return event;

    sayKeys([&]() -> QString {
        QStringList words;
        for (const auto &m : KeyNames::modifierWords()) {
            if (event.flags & m.mask)
                words.append(*m.name);
        }
        return QStringLiteral("ShortcutService - 修饰键: ") % describeNames(words);
    });
    const int index = KeyNames::indexOfCode(event.keyCode);
    if (index < 0) {
        sayKeys([&]() -> QString {
            return QStringLiteral("ShortcutService - 未能识别的按键: ") % QString::number(event.keyCode);
        });
        return event;
    }
    sayKeys([&]() -> QString {
        return QStringLiteral("ShortcutService - 按键名称: ") % KeyNames::nameAt(index);
    });
    if (isKeyDown)
        pressed(index, event.flags);
    else
        released(index, event.flags);
    return event;
}

void ShortcutKeyTap::pressed(int index, quint64 flags)
{
    const double now = Platform::current().clock().monotonic();
    if (now - m_lastKeyPressTime > simultaneousThreshold) {
        sayKeys([] { return QStringLiteral("ShortcutService - 时间间隔超过阈值，清空之前的按键状态"); });
        m_currentPressedKeys.clear();
    }
    m_lastKeyPressTime = now;
    m_currentPressedKeys.insert(index);
    for (const auto &m : KeyNames::modifierWords()) {
        if (flags & m.mask)
            m_currentPressedKeys.insert(m.index);
    }
    sayKeys([&]() -> QString {
        return QStringLiteral("ShortcutService - 当前按下的键: ") % m_currentPressedKeys.toString();
    });
    checkShortcutMatch();
}

// Any type but a key-down lands here, the notices of a disabled tap included.
void ShortcutKeyTap::released(int index, quint64 flags)
{
    m_currentPressedKeys.remove(index);
    for (const auto &m : KeyNames::modifierWords()) {
        if (!(flags & m.mask))
            m_currentPressedKeys.remove(m.index);
    }
    sayKeys([&]() -> QString {
        return QStringLiteral("ShortcutService - 按键释放后的当前按下的键: ")
            % m_currentPressedKeys.toString();
    });
}

void ShortcutKeyTap::checkShortcutMatch()
{
    if (Platform::current().console().keyLogging()) {
        say(QStringLiteral("ShortcutService - 检查快捷键匹配..."));
        checkShortcutMatchLogged();
        return;
    }
    if (m_indexStale) {
        m_index.rebuild(m_service.shortcuts());
        m_indexStale = false;
    }
    if (const std::optional<qsizetype> i = m_index.firstFiring(m_currentPressedKeys))
        fire(m_service.shortcuts().at(*i));
}

void ShortcutKeyTap::checkShortcutMatchLogged()
{
    const QSet<QString> held = m_currentPressedKeys.names();
    const QString heldText = describeNames(held);
    for (const Shortcut &shortcut : m_service.shortcuts()) {
        if (!shortcut.isEnabled)
            continue;
        const QSet<QString> keys(shortcut.keys.cbegin(), shortcut.keys.cend());
        const QString keysText = describeNames(keys);
        say(QStringLiteral("ShortcutService - 比较快捷键: ") % keysText % QStringLiteral(" 与当前按下的键: ")
            % heldText);
        if (keys == held && !keys.isEmpty()) {
            say(QStringLiteral("ShortcutService - 快捷键匹配成功: ") % keysText);
            if (ShortcutIndex::isModifierOnly(shortcut.keys)) {
                say(QStringLiteral("ShortcutService - 快捷键只包含修饰键，不触发: ") % keysText);
                continue;
            }
            fire(shortcut);
            return;
        }
        if (!keys.isEmpty() && held.contains(keys))
            say(QStringLiteral("ShortcutService - 快捷键是当前按下键的子集: ") % keysText
                % QStringLiteral(" ⊂ ") % heldText);
        else if (!held.isEmpty() && keys.contains(held))
            say(QStringLiteral("ShortcutService - 当前按下键是快捷键的子集: ") % heldText
                % QStringLiteral(" ⊂ ") % keysText);
    }
}

void ShortcutKeyTap::fire(const Shortcut &shortcut)
{
    sayKeys([&]() -> QString {
        return QStringLiteral("ShortcutService - 触发快捷键: ") % shortcut.keys.join(u'+');
    });
    Platform::current().mainQueue().async(
        [&service = m_service, copy = shortcut] { service.executeShortcut(copy); });
    m_currentPressedKeys.clear();
}
