#pragma once

#include "platform/bluetooth.h"

#include <QMutex>

class SimMainQueue;

// The Bluetooth stack in memory. Its handlers run on the simulated main queue a turn after a
// change, as the platform's would.
class SimBluetooth : public Bluetooth
{
public:
    explicit SimBluetooth(SimMainQueue &queue)
        : m_queue(queue)
    { }

    [[nodiscard]] int authorization() const override;
    [[nodiscard]] std::optional<QList<PairedDevice>> pairedDevices() const override;
    void setStateHandler(StateHandler handler) override;
    void setAuthorizationHandler(AuthorizationHandler handler) override
    {
        m_authorizationHandler = std::move(handler);
    }
    void setConnectionHandler(ConnectionHandler handler) override
    {
        m_connectionHandler = std::move(handler);
    }

    // Changes announce themselves through the handlers.
    void setAuthorization(int authorization);
    void setState(int state);
    // Replaces the paired devices without announcing anything.
    void setPairedDevices(std::optional<QList<PairedDevice>> devices);
    // Sets one device's connection and announces it; false when no device has that address.
    bool setConnected(const QString &address, bool connected);
    // Runs on the scan worker inside every pairedDevices() call, before the list is taken: lets a
    // test hold a scan half-way.
    void setPairedDevicesGate(std::function<void()> gate);
    [[nodiscard]] int state() const { return m_state; }

private:
    SimMainQueue &m_queue;
    mutable QMutex m_mutex; // guards what the scan worker reads
    int m_authorization = allowedAlways;
    std::optional<QList<PairedDevice>> m_devices = QList<PairedDevice>();
    std::function<void()> m_gate;
    int m_state = poweredOn;
    StateHandler m_stateHandler;
    AuthorizationHandler m_authorizationHandler;
    ConnectionHandler m_connectionHandler;
};
