/*
 * Registers three pictures of the module switch row, which differ only in the switches turned off.
 * Each entry stores the false values in the simulated defaults first, then hands the scene a
 * ModuleVisibilityManager made on top of them.
 */
#include "screens.h"

#include "dashboard/modulevisibilitymanager.h"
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

} // namespace

std::vector<Screen> dashboardScreens()
{
    return {
        switchRow(QStringLiteral("module-switches"), {}),
        switchRow(QStringLiteral("module-switches-two-off"),
            {QStringLiteral("showCalendar"), QStringLiteral("showClock")}),
        switchRow(QStringLiteral("module-switches-last-one"),
            {QStringLiteral("showCalendar"), QStringLiteral("showDailyTip"), QStringLiteral("showClock")}),
    };
}
