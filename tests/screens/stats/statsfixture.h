#pragma once

// Stored shortcuts and usage records for the statistics card, written to the simulated
// defaults before the services load them.

#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "platform/clock.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QList>
#include <QUuid>

namespace StatsFixture {

inline Shortcut shortcut(const QString &id, const QStringList &keys, const ShortcutAction &action)
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = action;
    return s;
}

// Seven shortcuts of the three kinds, ids "s1" to "s7".
inline QList<Shortcut> sevenShortcuts()
{
    using A = ShortcutAction;
    return {
        shortcut(QStringLiteral("s1"),
            {QStringLiteral("Command"), QStringLiteral("Shift"), QStringLiteral("A")},
            A::openApplication(QStringLiteral("/usr/share/applications/org.gnome.Terminal.desktop"))),
        shortcut(QStringLiteral("s2"),
            {QStringLiteral("Control"), QStringLiteral("Option"), QStringLiteral("G")},
            A::openWebsite(QStringLiteral("https://example.org/search?q=tarnello"))),
        shortcut(QStringLiteral("s3"), {QStringLiteral("Command"), QStringLiteral("Space")},
            A::systemAction(SystemActionType::lockScreen)),
        shortcut(QStringLiteral("s4"), {QStringLiteral("Option"), QStringLiteral("Return")},
            A::systemAction(SystemActionType::volumeDown)),
        shortcut(QStringLiteral("s5"), {QStringLiteral("Shift"), QStringLiteral("Escape")},
            A::systemAction(SystemActionType::screenshot)),
        shortcut(QStringLiteral("s6"), {QStringLiteral("Control"), QStringLiteral("Delete")},
            A::openApplication(QStringLiteral("/usr/share/applications/firefox-esr.desktop"))),
        shortcut(QStringLiteral("s7"), {QStringLiteral("RightCommand"), QStringLiteral("F5")},
            A::systemAction(SystemActionType::sleep)),
    };
}

// `count` records of `shortcutId`, one a second back from `at`.
inline QList<ShortcutStats::UsageRecord> records(const QString &shortcutId, int count, double at)
{
    QList<ShortcutStats::UsageRecord> list;
    for (int i = 0; i < count; ++i)
        list.append({QUuid::createUuid(), shortcutId, at - double(i)});
    return list;
}

// Records per shortcut id, each shortcut's a second apart back from now (a few hours for 10,000).
inline QList<ShortcutStats::UsageRecord> recentRecords(const QList<QPair<QString, int>> &counts)
{
    const double now = Platform::current().clock().now();
    QList<ShortcutStats::UsageRecord> list;
    for (const auto &[id, count] : counts)
        list.append(records(id, count, now - 1.0));
    return list;
}

inline void store(
    SimPlatform &sim, const QList<Shortcut> &shortcuts, const QList<ShortcutStats::UsageRecord> &records)
{
    sim.simDefaults().setData(kShortcutsDefaultsKey, ShortcutJson::encode(shortcuts));
    sim.simDefaults().setData(kUsageRecordsDefaultsKey, ShortcutStats::encodeRecords(records));
}

} // namespace StatsFixture
