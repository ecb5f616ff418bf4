/*
 * Works straight on the defaults store and keeps no copy of the switches, so changed() is what
 * tells bindings to read again. A switch from QML arrives as a property name, is matched to its
 * module through defaultsKey(), passes the rule about the last module and ends in setShown().
 */
#include "dashboard/modulevisibilitymanager.h"

#include "language/languagemanager.h"
#include "platform/platform.h"
#include "platform/userdefaults.h"

#include <array>

namespace {
constexpr std::array<ModuleVisibilityManager::Module, 4> kModules{ModuleVisibilityManager::Module::calendar,
    ModuleVisibilityManager::Module::dailyTip, ModuleVisibilityManager::Module::clock,
    ModuleVisibilityManager::Module::shortcutStats};
} // namespace

ModuleVisibilityManager::ModuleVisibilityManager(QObject *parent)
    : QObject(parent)
{ }

// These texts are both the stored keys and the names that QML passes to switchModule(); renaming
// one loses the saved choice and breaks that lookup.
QString ModuleVisibilityManager::defaultsKey(Module module)
{
    switch (module) {
    case Module::calendar: return QStringLiteral("showCalendar");
    case Module::dailyTip: return QStringLiteral("showDailyTip");
    case Module::clock: return QStringLiteral("showClock");
    case Module::shortcutStats: break;
    }
    return QStringLiteral("showShortcutStats");
}

bool ModuleVisibilityManager::isShown(Module module) const
{
    return Platform::current().userDefaults().boolean(defaultsKey(module)).value_or(true);
}

void ModuleVisibilityManager::setShown(Module module, bool on)
{
    // Stored before the signal, because handlers read the value back from the store. The signal is
    // sent even when the value stays the same.
    Platform::current().userDefaults().setBool(defaultsKey(module), on);
    emit changed();
}

bool ModuleVisibilityManager::hasMultipleVisibleModules() const
{
    int shown = 0;
    for (const Module module : {Module::calendar, Module::dailyTip, Module::clock, Module::shortcutStats})
        shown += isShown(module) ? 1 : 0;
    return shown > 1;
}

void ModuleVisibilityManager::switchModule(Module module, bool on)
{
    // With the clock alone shown, switching it off ends here. Switching off a module that is
    // already hidden ends here too, which leaves the visible modules as they were.
    if (!on && !hasMultipleVisibleModules())
        return;
    setShown(module, on);
}

void ModuleVisibilityManager::switchModule(const QString &property, bool on)
{
    for (const Module module : kModules) {
        if (defaultsKey(module) == property) {
            switchModule(module, on);
            return;
        }
    }
}

QString ModuleVisibilityManager::helpText(const QString &icon, int revision) const
{
    Q_UNUSED(revision);
    struct Help
    {
        QStringView icon;
        QStringView key;
    };
    static constexpr std::array<Help, 4> help{{
        {u"calendar", u"module.calendar"},
        {u"sparkles", u"module.daily_tip"},
        {u"clock", u"module.time"},
        {u"keyboard", u"module.shortcut_stats"},
    }};
    for (const Help &row : help) {
        if (row.icon == icon)
            return LanguageManager::localizedString(row.key.toString());
    }
    return {};
}
