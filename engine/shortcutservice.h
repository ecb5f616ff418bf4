#pragma once

#include "engine/shortcut.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

inline const QString kShortcutsChangedNotification = QStringLiteral("ShortcutsChangedNotification");
inline const QString kKeyRecordedNotification = QStringLiteral("KeyRecordedNotification");
// The user defaults key of the stored shortcut list.
inline const QString kShortcutsDefaultsKey = QStringLiteral("Shortcuts");

// The one owner of the shortcut list: loads it once at creation and stores the whole list
// after every change.
class ShortcutService : public QObject
{
    Q_OBJECT
public:
    ShortcutService();
    ~ShortcutService() override;

    [[nodiscard]] static ShortcutService &shared();

    [[nodiscard]] const QList<Shortcut> &shortcuts() const { return m_shortcuts; }
    // Replaces the list in one change (callers then store it with saveShortcuts()).
    void setShortcuts(QList<Shortcut> shortcuts);

    void loadShortcuts();
    void saveShortcuts();
    void addShortcut(const QStringList &keys, const ShortcutAction &action);
    [[nodiscard]] std::optional<qsizetype> indexOfShortcut(const QString &id) const;

    [[nodiscard]] const QSet<QString> &currentPressedKeys() const { return m_currentPressedKeys; }
    [[nodiscard]] double lastKeyPressTime() const { return m_lastKeyPressTime; }
    static constexpr double simultaneousThreshold = 0.3;
    [[nodiscard]] bool isMonitoring() const { return m_isMonitoring; }
    [[nodiscard]] const std::optional<QString> &activeBluetoothDeviceId() const { return m_activeBluetoothDeviceId; }

signals:
    // Every change of the list, for the screens that show it.
    void shortcutsChanged();

private:
    QList<Shortcut> m_shortcuts;
    QSet<QString> m_currentPressedKeys;
    double m_lastKeyPressTime;
    bool m_isMonitoring = false;
    std::optional<QString> m_activeBluetoothDeviceId;
    // The stored value could not be read: it is kept aside before the first save replaces it.
    bool m_storedValueUnread = false;
};
