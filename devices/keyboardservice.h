#pragma once

#include "platform/eventtaps.h"
#include "platform/keyevent.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

inline const QString kKeyboardMappingsDefaultsKey = QStringLiteral("KeyboardMappings_v3");
inline const QString kKeyboardServiceMonitoringStartedNotification
    = QStringLiteral("KeyboardServiceMonitoringStarted");
inline const QString kKeyboardServiceMonitoringStoppedNotification
    = QStringLiteral("KeyboardServiceMonitoringStopped");
inline const QString kKeyboardStateChangedNotification = QStringLiteral("KeyboardStateChanged");
inline const QString kKeyMappingChangedNotification = QStringLiteral("KeyMappingChangedNotification");

// Remaps key codes per keyboard: while its own tap runs and a keyboard is active, a key whose
// code the active keyboard's stored table holds is replaced by a key event with the new code.
class KeyboardService : public QObject
{
    Q_OBJECT
public:
    // Source key code to replacement, both virtual key codes.
    using KeyMap = QMap<quint16, quint16>;
    using DeviceMappings = QMap<QString, KeyMap>;

    // The source state id that replacement events carry: the keyboards' own state, as for an
    // event made from the HID system state.
    static constexpr qint64 kHidSystemStateId = 1;

    KeyboardService();
    ~KeyboardService() override;

    [[nodiscard]] static KeyboardService &shared();

    void handleKeyboardMonitoringStarted(const QVariantMap &userInfo);
    void handleKeyboardMonitoringStopped(const QVariantMap &userInfo);
    void startEventTap();
    void stopEventTap();
    [[nodiscard]] bool shouldProcessEvent(const KeyEvent &event);
    void setActiveDevice(const std::optional<QString> &deviceId);
    void loadKeyMappings();
    [[nodiscard]] KeyEvent handleTapEvent(KeyEvent::Type type, const KeyEvent &event);
    void showAccessibilityAlert();

    [[nodiscard]] const DeviceMappings &deviceMappings() const { return m_deviceMappings; }
    // The running tap, or 0; a platform that rewrites a keyboard's events needs to know it.
    [[nodiscard]] EventTaps::TapId eventTap() const { return m_eventTap; }
    [[nodiscard]] bool isMonitoring() const { return m_isMonitoring; }
    [[nodiscard]] const std::optional<QString> &activeDeviceId() const { return m_activeDeviceId; }

    // The stored table's rules, as pure functions. A code reads as decimal digits with an
    // optional "+", or "-" before a zero, within 0...65535.
    [[nodiscard]] static std::optional<quint16> parseKeyCode(const QString &text);
    // No value when the stored value is not a dictionary of dictionaries of strings.
    [[nodiscard]] static std::optional<DeviceMappings> parseMappings(const QVariant &stored);
    // The console's dictionary form: ["a": ["0": "11"]], [:] when empty.
    [[nodiscard]] static QString describe(const QVariant &value);
    [[nodiscard]] static QString describe(const DeviceMappings &mappings);

private:
    void onTapDisabled();

    DeviceMappings m_deviceMappings;
    EventTaps::TapId m_eventTap = 0;
    bool m_isMonitoring = false;
    std::optional<QString> m_activeDeviceId;
};
