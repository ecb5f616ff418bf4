#include "engine/shortcut.h"

#include "engine/systemaction.h"

#include <array>

namespace {
// The same rule holds here for ActionType.
constexpr std::array<const char *, 3> kActionRawValues = {"openApplication", "openWebsite", "systemAction"};
} // namespace

ShortcutAction ShortcutAction::openApplication(const QString &path)
{
    // The system action is only a filler here; equality ignores it for this type.
    return {ActionType::openApplication, path, SystemActionType::showDesktop};
}

ShortcutAction ShortcutAction::openWebsite(const QString &url)
{
    return {ActionType::openWebsite, url, SystemActionType::showDesktop};
}

ShortcutAction ShortcutAction::systemAction(SystemActionType type)
{
    return {ActionType::systemAction, QString(), type};
}

// path() and url() return references, so the empty text needs an object that outlives the call.
const QString &ShortcutAction::emptyText()
{
    static const QString empty;
    return empty;
}

// Compares only the payload that the type uses.
bool operator==(const ShortcutAction &a, const ShortcutAction &b)
{
    if (a.m_type != b.m_type)
        return false;
    if (a.m_type == ShortcutAction::ActionType::systemAction)
        return a.m_system == b.m_system;
    return a.m_text == b.m_text;
}

QString ShortcutAction::rawValue(SystemActionType type)
{
    return QString::fromLatin1(SystemAction::row(type).rawValue);
}

std::optional<SystemActionType> ShortcutAction::systemActionTypeFromRawValue(const QString &raw)
{
    for (int i = 0; i < SystemAction::count(); ++i) {
        if (raw == QLatin1String(SystemAction::row(SystemActionType(i)).rawValue))
            return SystemActionType(i);
    }
    return std::nullopt;
}

const QList<SystemActionType> &ShortcutAction::allSystemActionTypes()
{
    static const QList<SystemActionType> all = [] {
        QList<SystemActionType> list;
        for (int i = 0; i < SystemAction::count(); ++i)
            list.append(SystemActionType(i));
        return list;
    }();
    return all;
}

QString ShortcutAction::rawValue(ActionType type)
{
    return QString::fromLatin1(kActionRawValues.at(std::size_t(type)));
}

std::optional<ShortcutAction::ActionType> ShortcutAction::actionTypeFromRawValue(const QString &raw)
{
    for (std::size_t i = 0; i < kActionRawValues.size(); ++i) {
        if (raw == QLatin1String(kActionRawValues[i]))
            return ActionType(i);
    }
    return std::nullopt;
}
