#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a shortcut does: open an application, open a web address, or run a system action.
class ShortcutAction
{
public:
    // The thirteen system actions, in declaration order; the raw value is the case name.
    enum class SystemActionType {
        showDesktop,
        showLaunchpad,
        showMissionControl,
        lockScreen,
        ejectDisks,
        sleep,
        volumeUp,
        volumeDown,
        mute,
        screenshot,
        screenRecording,
        brightnessUp,
        brightnessDown,
    };

    // The discriminator of the stored form.
    enum class ActionType { openApplication, openWebsite, systemAction };

    [[nodiscard]] static ShortcutAction openApplication(const QString &path);
    [[nodiscard]] static ShortcutAction openWebsite(const QString &url);
    [[nodiscard]] static ShortcutAction systemAction(SystemActionType type);

    [[nodiscard]] ActionType type() const { return m_type; }
    // The payload of openApplication; empty for the other cases.
    [[nodiscard]] const QString &path() const
    {
        return m_type == ActionType::openApplication ? m_text : emptyText();
    }
    // The payload of openWebsite; empty for the other cases.
    [[nodiscard]] const QString &url() const
    {
        return m_type == ActionType::openWebsite ? m_text : emptyText();
    }
    // The payload of systemAction.
    [[nodiscard]] SystemActionType systemActionType() const { return m_system; }

    friend bool operator==(const ShortcutAction &a, const ShortcutAction &b);

    [[nodiscard]] static QString rawValue(SystemActionType type);
    // Exact, case-sensitive: any other text gives no value.
    [[nodiscard]] static std::optional<SystemActionType> systemActionTypeFromRawValue(const QString &raw);
    [[nodiscard]] static const QList<SystemActionType> &allSystemActionTypes();
    [[nodiscard]] static QString rawValue(ActionType type);
    [[nodiscard]] static std::optional<ActionType> actionTypeFromRawValue(const QString &raw);

private:
    ShortcutAction(ActionType type, QString text, SystemActionType system)
        : m_type(type)
        , m_text(std::move(text))
        , m_system(system)
    { }
    static const QString &emptyText();

    ActionType m_type;
    QString m_text;
    SystemActionType m_system;
};

using SystemActionType = ShortcutAction::SystemActionType;

// One stored shortcut. Shortcuts are identified by id alone: two values with the same id are
// equal whatever their other fields.
struct Shortcut
{
    QString id;
    QStringList keys; // in recorded order; matching treats them as a set
    ShortcutAction action = ShortcutAction::systemAction(SystemActionType::lockScreen);
    bool isEnabled = true;
    qint64 usageCount = 0;

    friend bool operator==(const Shortcut &a, const Shortcut &b) { return a.id == b.id; }
};
