#pragma once

// Drives the device discovery on the simulated platform: the scan worker is a real thread, so
// virtual time moves only once it is idle and its results are on the main queue.

#include "devices/hiddevicemanager.h"
#include "platform/sharedinstances.h"
#include "platform/sim/simbluetooth.h"
#include "platform/sim/simhid.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QVariantMap>

namespace DeviceTest {

inline QVariantMap keyboard(const QString &product, const QString &transport, const QVariantMap &more = {})
{
    QVariantMap properties = more;
    properties.insert(QStringLiteral("Product"), product);
    properties.insert(QStringLiteral("Transport"), transport);
    properties.insert(QStringLiteral("PrimaryUsagePage"), 1);
    properties.insert(QStringLiteral("PrimaryUsage"), 6);
    return properties;
}

// Runs what is due now, letting every scan finish and its result reach the main queue.
inline void settle(SimPlatform &sim)
{
    for (int round = 0; round < 8; ++round) {
        sim.simQueue().runUntilIdle();
        if (SharedInstances::exists<HIDDeviceManager>())
            HIDDeviceManager::shared().serialQueue().waitUntilIdle();
    }
    sim.simQueue().runUntilIdle();
}

// Moves virtual time on in small steps, settling the scans at each.
inline void advance(SimPlatform &sim, double seconds, double step = 0.1)
{
    for (double done = 0; done + 1e-9 < seconds; done += step) {
        sim.simQueue().advance(std::min(step, seconds - done));
        settle(sim);
    }
}

} // namespace DeviceTest
