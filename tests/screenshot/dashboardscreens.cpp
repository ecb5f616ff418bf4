#include "screens.h"

#include "dashboard/modulevisibilitymanager.h"
#include "dashboard/tipsviewmodel.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

namespace {

// The module switch row with the given switches off (by property name).
Screen switchRow(const QString &name, const QStringList &off)
{
    // The list is captured by value because the entry outlives this call.
    return {name, QStringLiteral("ModuleManagerScene.qml"), {220, 64}, {},
        [off](SimPlatform &sim, const QVariantMap &) {
            // Switches not named here are left unset, so an empty list shows the row in its
            // default state.
            for (const QString &key : off)
                sim.simDefaults().setBool(key, false);
        },
        [](QObject *owner) {
            return QVariantMap{{QStringLiteral("visibilityManager"),
                QVariant::fromValue(new ModuleVisibilityManager(owner))}};
        }};
}

// The card row at the main window's least size for its cards (the width the row asks for,
// at least 520, by 480), at a fixed local time, with the given switches off.
Screen cardRow(const QString &name, QSize size, const QDateTime &now, const QStringList &off)
{
    return {name, QStringLiteral("DailyTipScene.qml"), size, {},
        [off, now](SimPlatform &sim, const QVariantMap &) {
            sim.simClock().setNow(now);
            for (const QString &key : off)
                sim.simDefaults().setBool(key, false);
        },
        [](QObject *owner) {
            return QVariantMap{{QStringLiteral("visibilityManager"),
                                   QVariant::fromValue(new ModuleVisibilityManager(owner))},
                {QStringLiteral("tipsViewModel"), QVariant::fromValue(new TipsViewModel(owner))}};
        }};
}

} // namespace

std::vector<Screen> dashboardScreens()
{
    // Christmas Eve: a holiday today, the banner in the calendar; the Spring Festival: a lunar
    // festival line and red markers.
    const QDateTime christmasEve(QDate(2025, 12, 24), QTime(9, 41, 7));
    const QDateTime springFestival(QDate(2026, 2, 17), QTime(21, 5, 38));
    // Six weeks in the grid under a holiday banner, and a lunar festival on a fixed holiday.
    const QDateTime nationalDay(QDate(2027, 10, 1), QTime(12, 30, 0));
    return {
        switchRow(QStringLiteral("module-switches"), {}),
        switchRow(QStringLiteral("module-switches-two-off"),
            {QStringLiteral("showCalendar"), QStringLiteral("showClock")}),
        switchRow(QStringLiteral("module-switches-last-one"),
            {QStringLiteral("showCalendar"), QStringLiteral("showDailyTip"), QStringLiteral("showClock")}),
        cardRow(QStringLiteral("card-row-three"), {873, 480}, christmasEve, {}),
        cardRow(QStringLiteral("card-row-three-six-weeks"), {873, 480}, nationalDay, {}),
        cardRow(QStringLiteral("card-row-two"), {567, 480}, springFestival, {QStringLiteral("showClock")}),
        cardRow(QStringLiteral("card-row-two-clock"), {713, 480}, springFestival,
            {QStringLiteral("showDailyTip")}),
        cardRow(QStringLiteral("card-row-one"), {520, 480}, springFestival,
            {QStringLiteral("showDailyTip"), QStringLiteral("showCalendar")}),
    };
}
