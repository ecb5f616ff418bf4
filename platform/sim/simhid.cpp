/*
 * Keeps a list of keyboards and a table of value callbacks keyed by device ref. The mutex covers
 * the device list and the no-set flag, which copyDevices() reads; callbacks and counters are
 * touched without it, so registering, removing and sending belong on one thread. sendValue() runs
 * the callback before it returns.
 */
#include "platform/sim/simhid.h"

#include <QMutexLocker>

int SimHid::open()
{
    ++m_opens;
    return m_openResult;
}

std::optional<QList<Hid::Device>> SimHid::copyDevices() const
{
    QMutexLocker lock(&m_mutex);
    if (m_noSet)
        return std::nullopt;
    return m_devices;
}

void SimHid::registerInputValueCallback(DeviceRef device, ValueCallback callback)
{
    // Counts calls, not live callbacks: clearing one with an empty callback raises the number too.
    ++m_registrations;
    if (callback)
        m_callbacks.insert(device, std::move(callback));
    else
        m_callbacks.remove(device);
}

Hid::DeviceRef SimHid::addDevice(const QVariantMap &properties)
{
    QMutexLocker lock(&m_mutex);
    // Refs start at 1 and are not reused after a removal.
    const DeviceRef ref = m_nextRef++;
    m_devices.append(Device{ref, properties});
    return ref;
}

void SimHid::removeDevice(DeviceRef device)
{
    {
        QMutexLocker lock(&m_mutex);
        m_devices.removeIf([device](const Device &d) { return d.ref == device; });
    }
    // A device that goes away takes its registration with it.
    m_callbacks.remove(device);
}

void SimHid::setGivesNoSet(bool none)
{
    QMutexLocker lock(&m_mutex);
    m_noSet = none;
}

bool SimHid::sendValue(DeviceRef device, quint32 usagePage, quint32 usage, qint64 value)
{
    const auto it = m_callbacks.constFind(device);
    if (it == m_callbacks.cend())
        return false;
    // A copy: the callback may remove its own registration.
    const ValueCallback callback = *it;
    callback(Value{usagePage, usage, value});
    return true;
}
