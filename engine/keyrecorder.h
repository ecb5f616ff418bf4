#pragma once

#include "platform/keymonitors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

inline const QString kKeyRecordingStartedNotification = QStringLiteral("KeyRecordingStarted");
inline const QString kKeyRecordingEndedNotification = QStringLiteral("KeyRecordingEnded");
inline const QString kKeyRecorderKeysChangedNotification = QStringLiteral("KeyRecorderKeysChanged");
// One key added by the keyboard's HID input ("key", "keys").
inline const QString kKeyRecordedKeyNotification = QStringLiteral("KeyRecorded");
inline const QString kKeyRecorderDeviceChangedNotification = QStringLiteral("KeyRecorderDeviceChanged");
// Written with every new combination; nothing reads it back.
inline const QString kLastRecordedKeysDefaultsKey = QStringLiteral("LastRecordedKeys");

// Records a key combination for the editor: while a recording is on it watches the key events
// of this application (and swallows them) and of the others, names them, and announces every
// new combination with the selected keyboard's id.
class KeyRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList keys READ keys NOTIFY keysChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
public:
    KeyRecorder();
    ~KeyRecorder() override;

    [[nodiscard]] static KeyRecorder &shared();

    [[nodiscard]] const QStringList &keys() const { return m_keys; }
    [[nodiscard]] bool isRecording() const { return m_isRecording; }
    [[nodiscard]] const std::optional<QString> &bluetoothDeviceId() const { return m_bluetoothDeviceId; }
    [[nodiscard]] KeyMonitors::Token localMonitor() const { return m_localMonitor; }

    void startRecording();
    // Whether or not a recording is on; the combination is kept.
    void stopRecording();
    void setBluetoothDeviceId(const std::optional<QString> &id);
    // A value of the watched keyboard's keyboard usage page (7): a HID usage, not a key code.
    void recordKeyEvent(quint32 usage, bool pressed);
    // Takes the combination one main-queue turn later and announces it when it is new.
    void updateKeys(const QStringList &keys);

    // Never empty: a code outside the tables is "Key" followed by the code.
    [[nodiscard]] static QString keyName(quint16 keyCode);
    [[nodiscard]] static bool isModifierName(const QString &name);
    // The virtual key code of a keyboard-page usage, for the keys that keyName names.
    [[nodiscard]] static std::optional<quint16> virtualKeyCodeForHidUsage(quint32 usage);

signals:
    void keysChanged();
    void isRecordingChanged();

private:
    void handleEvent(const KeyMonitors::Event &event);
    void handleKeyDown(const KeyMonitors::Event &event);
    void handleFlagsChanged(const KeyMonitors::Event &event);
    void takeKeys(QStringList keys);
    void handleKeyboardDeviceChanged(const QVariantMap &userInfo);
    void handleKeyboardMonitoringStarted(const QVariantMap &userInfo);
    void removeMonitors();
    void setKeys(const QStringList &keys);
    void setIsRecording(bool on);

    QStringList m_keys;
    bool m_isRecording = false;
    KeyMonitors::Token m_localMonitor = 0;
    KeyMonitors::Token m_globalMonitor = 0;
    std::optional<QString> m_bluetoothDeviceId;
    // The modifier flags of the last event seen, to tell a press of a modifier from a release.
    quint64 m_heldModifiers = 0;
};
