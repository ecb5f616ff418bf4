#pragma once

#include "engine/shortcut.h"
#include "engine/shortcutkeytap.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

inline const QString kShortcutsChangedNotification = QStringLiteral("ShortcutsChangedNotification");
inline const QString kKeyRecordedNotification = QStringLiteral("KeyRecordedNotification");
inline const QString kShortcutExecutedNotification = QStringLiteral("ShortcutExecuted");
inline const QString kShortcutMonitoringStatusChangedNotification
    = QStringLiteral("ShortcutMonitoringStatusChanged");
inline const QString kKeyboardDeviceChangedNotification = QStringLiteral("KeyboardDeviceChanged");
inline const QString kKeyboardMonitoringStartedNotification = QStringLiteral("KeyboardMonitoringStarted");
inline const QString kKeyboardMonitoringStoppedNotification = QStringLiteral("KeyboardMonitoringStopped");
// The user defaults key of the stored shortcut list.
inline const QString kShortcutsDefaultsKey = QStringLiteral("Shortcuts");

// The one owner of the shortcut list and of the shortcut tap: loads the list once at creation,
// stores the whole list after every change, turns monitoring on and off (its key tap names and
// matches the keys held down), and counts the shortcut that fires before its action runs.
class ShortcutService : public QObject
{
    Q_OBJECT
public:
    ShortcutService();
    ~ShortcutService() override;

    [[nodiscard]] static ShortcutService &shared();

    // The store.
    [[nodiscard]] const QList<Shortcut> &shortcuts() const { return m_shortcuts; }
    // Replaces the list in one change (callers then store it with saveShortcuts()).
    void setShortcuts(QList<Shortcut> shortcuts);
    void loadShortcuts();
    void saveShortcuts();
    void addShortcut(const QStringList &keys, const ShortcutAction &action);
    [[nodiscard]] std::optional<qsizetype> indexOfShortcut(const QString &id) const;

    // Monitoring.
    void startMonitoring();
    void stopMonitoring();
    void setActiveBluetoothDeviceId(const std::optional<QString> &id);
    bool setupEventTap();
    void checkAccessibilityWithPrompt();
    void showAccessibilityAlert(const QString &informativeText, const QString &secondButtonTitle);
    [[nodiscard]] bool isMonitoring() const { return m_isMonitoring; }
    [[nodiscard]] const std::optional<QString> &activeBluetoothDeviceId() const
    {
        return m_activeBluetoothDeviceId;
    }

    // Naming and matching the held keys: the key tap's work, reached here.
    KeyEvent handleKeyEvent(KeyEvent::Type type, const KeyEvent &event)
    {
        return m_keyTap.handleKeyEvent(type, event);
    }
    [[nodiscard]] static std::optional<QString> keyName(quint16 keyCode)
    {
        return ShortcutKeyTap::keyName(keyCode);
    }
    bool shouldProcessEvent(const KeyEvent &event) const { return m_keyTap.shouldProcessEvent(event); }
    void checkShortcutMatch() { m_keyTap.checkShortcutMatch(); }
    [[nodiscard]] QSet<QString> currentPressedKeys() const { return m_keyTap.currentPressedKeys(); }
    static constexpr double simultaneousThreshold = ShortcutKeyTap::simultaneousThreshold;

    // Actions.
    // Takes its own copy: the caller may hand in an entry of this list, which counting the use
    // detaches, and a listener of the change may drop the last other copy of it.
    void executeShortcut(Shortcut shortcut);

signals:
    // Every change of the list (loaded, replaced, added to, a use counted): the one door into the
    // program's own models. The notification stays for the observers outside them.
    void shortcutsChanged();

private:
    void setupNotificationObservers();
    void handleActiveDeviceChanged(const QVariantMap &userInfo);
    void handleKeyboardDeviceChanged(const QVariantMap &userInfo);
    void handleKeyboardMonitoringStarted(const QVariantMap &userInfo);
    void handleKeyboardMonitoringStopped(const QVariantMap &userInfo);
    void postMonitoringStatus();

    QList<Shortcut> m_shortcuts;
    ShortcutKeyTap m_keyTap{*this};
    bool m_isMonitoring = false;
    std::optional<QString> m_activeBluetoothDeviceId;
    // The stored value could not be read: it is kept aside before the first save replaces it.
    bool m_storedValueUnread = false;
};
