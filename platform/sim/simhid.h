#pragma once

#include "platform/hid.h"

#include <QHash>
#include <QMutex>

// Keyboards in memory. Tests attach and remove devices and send input values; the values
// reach the registered callback at once, as on the main run loop.
class SimHid : public Hid
{
public:
    bool createManager() override { return m_canCreate; }
    int open() override;
    void close() override { ++m_closes; }
    [[nodiscard]] std::optional<QList<Device>> copyDevices() const override;
    void registerInputValueCallback(DeviceRef device, ValueCallback callback) override;

    // Attaches a keyboard; returns its ref.
    DeviceRef addDevice(const QVariantMap &properties);
    void removeDevice(DeviceRef device);
    void setCanCreate(bool can) { m_canCreate = can; }
    void setOpenResult(int result) { m_openResult = result; }
    // Makes copyDevices() give no set at all.
    void setGivesNoSet(bool none);
    // Sends a value from a device; false when no callback is registered on it.
    bool sendValue(DeviceRef device, quint32 usagePage, quint32 usage, qint64 value);
    [[nodiscard]] bool hasCallback(DeviceRef device) const { return m_callbacks.contains(device); }
    [[nodiscard]] int registrations() const { return m_registrations; }
    [[nodiscard]] int opens() const { return m_opens; }
    [[nodiscard]] int closes() const { return m_closes; }

private:
    mutable QMutex m_mutex; // the device list is read by the scan worker
    QList<Device> m_devices;
    bool m_noSet = false;
    DeviceRef m_nextRef = 1;
    QHash<DeviceRef, ValueCallback> m_callbacks;
    bool m_canCreate = true;
    int m_openResult = 0;
    int m_registrations = 0;
    int m_opens = 0;
    int m_closes = 0;
};
