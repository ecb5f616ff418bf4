#pragma once

#include "engine/shortcut.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class ShortcutService;

inline const QString kShortcutKeysUpdatedNotification = QStringLiteral("ShortcutKeysUpdated");

// The state behind the add and edit sheets and the shortcut list: a copy of the stored list,
// the form of the shortcut being added or edited, the recording switch and the result of the
// conflict check. Saving an edit replaces the stored shortcut with a new one.
class ShortcutViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window owns the one shortcut view model; screens take it as a property.")
    // Shortcuts reach QML as maps (see shortcutToVariantMap); none is null.
    Q_PROPERTY(QVariantList shortcuts READ shortcutsValue NOTIFY shortcutsChanged)
    Q_PROPERTY(
        bool isAddingShortcut READ isAddingShortcut WRITE setIsAddingShortcut NOTIFY isAddingShortcutChanged)
    Q_PROPERTY(bool isEditingShortcut READ isEditingShortcut WRITE setIsEditingShortcut NOTIFY
            isEditingShortcutChanged)
    Q_PROPERTY(QVariant selectedShortcut READ selectedShortcutValue NOTIFY selectedShortcutChanged)
    Q_PROPERTY(QStringList newShortcutKeys READ newShortcutKeys NOTIFY newShortcutKeysChanged)
    Q_PROPERTY(QString newShortcutAppPath READ newShortcutAppPath WRITE setNewShortcutAppPath NOTIFY
            newShortcutAppPathChanged)
    Q_PROPERTY(
        QString newShortcutUrl READ newShortcutUrl WRITE setNewShortcutUrl NOTIFY newShortcutUrlChanged)
    Q_PROPERTY(bool isSelectingApp READ isSelectingApp WRITE setIsSelectingApp NOTIFY isSelectingAppChanged)
    Q_PROPERTY(bool isRecordingKeys READ isRecordingKeys NOTIFY isRecordingKeysChanged)
    Q_PROPERTY(ActionType actionType READ actionType WRITE setActionType NOTIFY actionTypeChanged)
    // The raw value ("lockScreen", "volumeUp" ...); a text that names no action is refused.
    Q_PROPERTY(QString selectedSystemAction READ selectedSystemActionValue WRITE setSelectedSystemActionValue
            NOTIFY selectedSystemActionChanged)
    Q_PROPERTY(bool showConflictAlert READ showConflictAlert NOTIFY showConflictAlertChanged)
    Q_PROPERTY(ConflictType conflictType READ conflictType NOTIFY conflictTypeChanged)
    Q_PROPERTY(QVariant conflictingShortcut READ conflictingShortcutValue NOTIFY conflictingShortcutChanged)
    // The last save was refused for its web address, which would never open (another scheme, no
    // host); cleared when the address changes.
    Q_PROPERTY(bool showUrlAlert READ showUrlAlert NOTIFY showUrlAlertChanged)

public:
    // The editor's kind of action, in the order of ShortcutAction's cases.
    enum class ActionType { application, website, systemAction };
    Q_ENUM(ActionType)
    enum class ConflictType { none, system, app };
    Q_ENUM(ConflictType)

    explicit ShortcutViewModel(QObject *parent = nullptr);
    ~ShortcutViewModel() override;

    // The reserved combinations: Command with C, V, X, Z, Q, W, S, P, O, N, F, A or Tab, and
    // those the desktop in use keeps for itself.
    [[nodiscard]] static QList<QStringList> systemShortcuts();

    [[nodiscard]] ShortcutService &shortcutService() const { return m_shortcutService; }
    [[nodiscard]] const QList<Shortcut> &shortcuts() const { return m_shortcuts; }
    [[nodiscard]] bool isAddingShortcut() const { return m_isAddingShortcut; }
    void setIsAddingShortcut(bool on);
    [[nodiscard]] bool isEditingShortcut() const { return m_isEditingShortcut; }
    void setIsEditingShortcut(bool on);
    [[nodiscard]] const std::optional<Shortcut> &selectedShortcut() const { return m_selectedShortcut; }
    [[nodiscard]] const QStringList &newShortcutKeys() const { return m_newShortcutKeys; }
    // For the recorder's announcements and the form's own operations; the screens only read it.
    void setNewShortcutKeys(const QStringList &keys);
    [[nodiscard]] const QString &newShortcutAppPath() const { return m_newShortcutAppPath; }
    void setNewShortcutAppPath(const QString &path);
    [[nodiscard]] const QString &newShortcutUrl() const { return m_newShortcutUrl; }
    void setNewShortcutUrl(const QString &url);
    [[nodiscard]] bool isSelectingApp() const { return m_isSelectingApp; }
    void setIsSelectingApp(bool on);
    [[nodiscard]] bool isRecordingKeys() const { return m_isRecordingKeys; }
    [[nodiscard]] ActionType actionType() const { return m_actionType; }
    void setActionType(ActionType type);
    [[nodiscard]] SystemActionType selectedSystemAction() const { return m_selectedSystemAction; }
    void setSelectedSystemAction(SystemActionType type);
    [[nodiscard]] bool showConflictAlert() const { return m_showConflictAlert; }
    [[nodiscard]] ConflictType conflictType() const { return m_conflictType; }
    [[nodiscard]] const std::optional<Shortcut> &conflictingShortcut() const { return m_conflictingShortcut; }
    [[nodiscard]] bool showUrlAlert() const { return m_showUrlAlert; }

    Q_INVOKABLE void checkConflict();
    Q_INVOKABLE void saveNewShortcut();
    void startEditing(const Shortcut &shortcut);
    // The same for QML, by the id of a shortcut in `shortcuts`; an unknown id does nothing.
    Q_INVOKABLE void startEditing(const QString &shortcutId);
    Q_INVOKABLE void saveEditedShortcut();
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE void resetForm();

signals:
    void shortcutsChanged();
    void isAddingShortcutChanged();
    void isEditingShortcutChanged();
    void selectedShortcutChanged();
    void newShortcutKeysChanged();
    void newShortcutAppPathChanged();
    void newShortcutUrlChanged();
    void isSelectingAppChanged();
    void isRecordingKeysChanged();
    void actionTypeChanged();
    void selectedSystemActionChanged();
    void showConflictAlertChanged();
    void conflictTypeChanged();
    void conflictingShortcutChanged();
    void showUrlAlertChanged();

private:
    // Observers. The one of "ShortcutsChangedNotification" copies the service's list.
    void handleShortcutsChanged();
    void handleKeysChanged(const QVariantMap &userInfo);
    void handleKeyRecorded(const QVariantMap &userInfo);

    // The form's action; no value when its kind lacks what it needs or its address would never
    // open (which raises showUrlAlert).
    [[nodiscard]] std::optional<ShortcutAction> formAction();
    void setShortcuts(const QList<Shortcut> &shortcuts);
    void setSelectedShortcut(const std::optional<Shortcut> &shortcut);
    void setIsRecordingKeys(bool on);
    void setShowConflictAlert(bool on);
    void setConflictType(ConflictType type);
    void setConflictingShortcut(const std::optional<Shortcut> &shortcut);
    void setShowUrlAlert(bool on);

    [[nodiscard]] QVariantList shortcutsValue() const;
    [[nodiscard]] QVariant selectedShortcutValue() const;
    [[nodiscard]] QString selectedSystemActionValue() const;
    void setSelectedSystemActionValue(const QString &rawValue);
    [[nodiscard]] QVariant conflictingShortcutValue() const;

    QList<Shortcut> m_shortcuts;
    bool m_isAddingShortcut = false;
    bool m_isEditingShortcut = false;
    std::optional<Shortcut> m_selectedShortcut;
    QStringList m_newShortcutKeys;
    QString m_newShortcutAppPath;
    QString m_newShortcutUrl;
    bool m_isSelectingApp = false;
    bool m_isRecordingKeys = false;
    ActionType m_actionType = ActionType::application;
    SystemActionType m_selectedSystemAction = SystemActionType::lockScreen;
    bool m_showConflictAlert = false;
    ConflictType m_conflictType = ConflictType::none;
    std::optional<Shortcut> m_conflictingShortcut;
    bool m_showUrlAlert = false;
    ShortcutService &m_shortcutService;
};
