/*
 * A Bluetooth stack held in memory, whose setters store a value and, where the change is
 * announced, queue the handler call on the simulated main queue. The mutex covers the
 * authorization, the device list and the gate, which a scan may read from another thread. The
 * handlers and the state are used without it.
 */
#include "platform/sim/simbluetooth.h"

#include "platform/sim/simmainqueue.h"

#include <QMutexLocker>

int SimBluetooth::authorization() const
{
    QMutexLocker lock(&m_mutex);
    return m_authorization;
}

std::optional<QList<Bluetooth::PairedDevice>> SimBluetooth::pairedDevices() const
{
    std::function<void()> gate;
    {
        QMutexLocker lock(&m_mutex);
        gate = m_gate;
    }
    // Called with the mutex released: a gate that blocks or calls a setter would otherwise
    // deadlock. The list is read afterwards, so changes made while the gate holds are seen.
    if (gate)
        gate();
    QMutexLocker lock(&m_mutex);
    return m_devices;
}

void SimBluetooth::setStateHandler(StateHandler handler)
{
    m_stateHandler = std::move(handler);
    if (m_stateHandler)
        m_queue.async([this] {
            // Checked again because the handler may be cleared before this turn comes.
            if (m_stateHandler)
                m_stateHandler(m_state);
        });
}

void SimBluetooth::setAuthorization(int authorization)
{
    {
        QMutexLocker lock(&m_mutex);
        m_authorization = authorization;
    }
    m_queue.async([this] {
        if (m_authorizationHandler)
            m_authorizationHandler();
    });
}

void SimBluetooth::setState(int state)
{
    m_state = state;
    // The value is captured, so two quick changes are reported one after the other, each with its
    // own state.
    m_queue.async([this, state] {
        if (m_stateHandler)
            m_stateHandler(state);
    });
}

void SimBluetooth::setPairedDevices(std::optional<QList<PairedDevice>> devices)
{
    QMutexLocker lock(&m_mutex);
    m_devices = std::move(devices);
}

bool SimBluetooth::setConnected(const QString &address, bool connected)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_devices)
            return false;
        auto it = std::find_if(m_devices->begin(), m_devices->end(),
            [&address](const PairedDevice &d) { return d.address == address; });
        if (it == m_devices->end())
            return false;
        it->connected = connected;
    }
    m_queue.async([this, connected] {
        if (m_connectionHandler)
            m_connectionHandler(connected);
    });
    return true;
}

void SimBluetooth::setPairedDevicesGate(std::function<void()> gate)
{
    QMutexLocker lock(&m_mutex);
    m_gate = std::move(gate);
}
