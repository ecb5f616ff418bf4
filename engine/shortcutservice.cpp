#include "engine/shortcutservice.h"

#include "engine/shortcutactionrunner.h"
#include "engine/shortcutjson.h"
#include "engine/shortcutstats.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"

#include <QStringBuilder>
#include <QUuid>

#include <limits>

using ConsoleLines::say;

ShortcutService::ShortcutService()
    : m_lastKeyPressTime(Platform::current().clock().monotonic())
{
    loadShortcuts();
    setupNotificationObservers();
}

ShortcutService::~ShortcutService()
{
    Platform::current().notificationCenter().removeObservers(this);
    if (m_eventTap)
        Platform::current().eventTaps().invalidateTap(m_eventTap);
}

ShortcutService &ShortcutService::shared() { return SharedInstances::get<ShortcutService>(); }

void ShortcutService::setShortcuts(QList<Shortcut> shortcuts)
{
    m_shortcuts = std::move(shortcuts);
    m_indexStale = true;
    emit shortcutsChanged();
}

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
    m_indexStale = true;
    emit shortcutsChanged();
    saveShortcuts();
    Platform::current().notificationCenter().post(kShortcutsChangedNotification);
}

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
