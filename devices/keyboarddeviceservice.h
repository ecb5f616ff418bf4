#pragma once

#include "platform/hid.h"
#include "platform/mainqueue.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

inline const QString kKeyboardDeviceDisconnectedNotification = QStringLiteral("KeyboardDeviceDisconnected");
// The user defaults key of the selected keyboard's id.
inline const QString kSelectedKeyboardDeviceIdDefaultsKey = QStringLiteral("SelectedKeyboardDeviceId");

// Watches the HID input of the selected keyboard: attaches to it through the device discovery,
// starts the shortcut engine and announces that monitoring started, announces each keyboard
// value, and follows the keyboard as it disconnects and connects again.
class KeyboardDeviceService
{
public:
    KeyboardDeviceService();
    ~KeyboardDeviceService();
    KeyboardDeviceService(const KeyboardDeviceService &) = delete;
    KeyboardDeviceService &operator=(const KeyboardDeviceService &) = delete;

    [[nodiscard]] static KeyboardDeviceService &shared();

    void startMonitoring(const QString &deviceId);
    void attachDevice(Hid::DeviceRef device, const QString &deviceId);
    // By value: the id given is often the watched one itself, which the stop resets.
    void stopMonitoring(QString deviceId);
    void handleKeyValue(const Hid::Value &value);
    void handleDeviceConnected(const QVariantMap &userInfo);
    void handleDeviceDisconnected(const QVariantMap &userInfo);

    // The monitoring switch: while it is off, no keyboard is watched, whoever asks (the start-up
    // watch of the stored keyboard, a reconnect, a pending retry).
    void setMonitoringAllowed(bool allowed) { m_monitoringAllowed = allowed; }

    [[nodiscard]] const std::optional<QString> &monitoringDeviceID() const { return m_monitoringDeviceID; }
    [[nodiscard]] bool isMonitoring() const { return m_isMonitoring; }

    static constexpr double kStartupDelay = 1.0;
    static constexpr double kRetryDelay = 1.0;
    static constexpr double kReconnectDelay = 0.5;

private:
    void retry(const QString &deviceId);
    void detach();
    // A main-queue task that runs only while this service exists.
    [[nodiscard]] MainQueue::Task whileAlive(std::function<void(KeyboardDeviceService &)> task);

    std::optional<QString> m_monitoringDeviceID;
    bool m_isMonitoring = false;
    bool m_monitoringAllowed = true;
    // The device the callback is registered on, so that a stop removes it even when the
    // keyboard can no longer be looked up.
    Hid::DeviceRef m_attachedDevice = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
