/*
 * Mirrors BlueZ's adapters and devices in two maps and derives the Bluetooth state and the paired
 * list from them. A GetManagedObjects answer fills the maps, D-Bus signals then edit them, and
 * publish() compares the result with what was last reported before it calls a handler. The maps
 * are changed under m_mutex, but handlers run with it released, so they may call the query
 * methods. When the service's owner changes, the maps are either loaded afresh or emptied.
 */
#include "platform/linux/bluezbluetooth.h"

#include "platform/mainqueue.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QMutexLocker>

namespace {
const QString kBluez = QStringLiteral("org.bluez");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// An absent key gives an invalid QVariant, so it fails the type test just like a value of another
// type. An empty string still counts as a value.
std::optional<QString> stringOf(const QVariantMap &properties, const QString &key)
{
    const QVariant value = properties.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
} // namespace

BluezBluetooth::BluezBluetooth(QDBusConnection bus, MainQueue &queue)
    : m_bus(std::move(bus))
    , m_queue(queue)
{
    if (!m_bus.isConnected()) {
        m_loaded = true; // nothing will come: the state is known (unknown) at once
        return;
    }
    m_bus.connect(kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"), this,
        SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"), this,
        SLOT(onInterfacesRemoved(QDBusMessage)));
    // Every object of the service: devices and adapters alike.
    m_bus.connect(kBluez, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(onPropertiesChanged(QDBusMessage)));
    auto *watcher = new QDBusServiceWatcher(kBluez, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &BluezBluetooth::onNameOwnerChanged);
    // Asked for only after the signals are connected, so no change can fall between the snapshot
    // and the first signal heard.
    refresh();
}

BluezBluetooth::~BluezBluetooth() = default;

void BluezBluetooth::refresh()
{
    // Each call takes its own number: if refresh 2 starts before answer 1 arrives, answer 1 finds
    // m_refreshes at 2 and is dropped.
    const quint64 refresh = ++m_refreshes;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, refresh](QDBusPendingCallWatcher *w) {
        // Deleted later because the watcher is still emitting the signal that runs this lambda.
        w->deleteLater();
        // An older answer than the one asked for last says nothing about now.
        if (refresh == m_refreshes)
            handleReply(w->reply(), w->isError() ? w->error() : QDBusError());
    });
}

void BluezBluetooth::handleReply(const QDBusMessage &reply, const QDBusError &error)
{
    {
        QMutexLocker lock(&m_mutex);
        m_adapters.clear();
        m_devices.clear();
        m_serviceUp = !error.isValid();
        // The bus's policy keeps us from BlueZ: the nearest thing to refused access.
        m_authorization = error.type() == QDBusError::AccessDenied ? denied : allowedAlways;
        if (m_serviceUp) {
            const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().value(0));
            for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
                // Objects are filed by the interface they carry; those with neither interface are
                // left out.
                if (it->contains(kAdapter))
                    m_adapters.insert(it.key().path(), it->value(kAdapter));
                if (it->contains(kDevice))
                    m_devices.insert(it.key().path(), it->value(kDevice));
            }
        }
        // Set after a failed call too, so a waiting state handler hears unknown or unauthorized
        // instead of nothing.
        m_loaded = true;
    }
    // Outside the lock's scope, because state() and authorization() take the same non-recursive
    // mutex and would deadlock.
    publish();
}

int BluezBluetooth::authorization() const
{
    QMutexLocker lock(&m_mutex);
    return m_authorization;
}

int BluezBluetooth::state() const
{
    QMutexLocker lock(&m_mutex);
    // Tested before m_serviceUp, since a refused call clears that flag as well and would otherwise
    // read as unknown.
    if (m_authorization == denied)
        return unauthorized;
    if (!m_serviceUp)
        return unknown; // no bluetoothd (yet): it may still start
    if (m_adapters.isEmpty())
        return unsupported;
    // One powered adapter is enough: off and on together give poweredOn, and only when none is
    // powered is the answer poweredOff.
    for (const QVariantMap &adapter : m_adapters) {
        if (adapter.value(QStringLiteral("Powered")).toBool())
            return poweredOn;
    }
    return poweredOff;
}

// No value means the service is not up; an empty list means it is up but no device is paired.
std::optional<QList<Bluetooth::PairedDevice>> BluezBluetooth::pairedDevices() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_serviceUp)
        return std::nullopt;
    QList<PairedDevice> devices;
    // BlueZ also keeps devices it has merely discovered, so unpaired ones are skipped.
    for (const QVariantMap &device : m_devices) {
        if (!device.value(QStringLiteral("Paired")).toBool())
            continue;
        // The alias is what the desktop shows for the device (its own name unless renamed).
        std::optional<QString> name = stringOf(device, QStringLiteral("Alias"));
        if (!name)
            name = stringOf(device, QStringLiteral("Name"));
        devices.append({name, stringOf(device, QStringLiteral("Address")),
            device.value(QStringLiteral("Connected")).toBool()});
    }
    return devices;
}

void BluezBluetooth::setStateHandler(StateHandler handler)
{
    m_stateHandler = std::move(handler);
    // Makes publish() report to the new handler even if the state has not changed. Should a signal
    // publish first, the queued call finds the state delivered and stays silent unless it changed
    // again.
    m_stateDelivered = false;
    // Once the objects are known; until then the first answer of BlueZ delivers it.
    if (m_stateHandler && m_loaded)
        m_queue.async([this] { publish(); });
}

void BluezBluetooth::publish()
{
    const int now = state();
    const int auth = authorization();
    if (auth != m_lastAuthorization) {
        // Remembered before the call, so a handler that leads back into publish() is not told the
        // same thing twice.
        m_lastAuthorization = auth;
        if (m_authorizationHandler)
            m_authorizationHandler();
    }
    // Until the first answer has come the maps may be partial, so nothing is reported. After that
    // only differences count: with poweredOff delivered, a renamed device calls nothing, while an
    // adapter's Powered turning true delivers poweredOn.
    if (m_stateHandler && m_loaded && (!m_stateDelivered || now != m_lastState)) {
        m_stateDelivered = true;
        m_lastState = now;
        m_stateHandler(now);
    } else {
        m_lastState = now;
    }
}

void BluezBluetooth::onInterfacesAdded(const QDBusMessage &message)
{
    const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    const auto interfaces = qdbus_cast<Interfaces>(message.arguments().value(1));
    bool connected = false;
    {
        QMutexLocker lock(&m_mutex);
        if (interfaces.contains(kAdapter))
            m_adapters.insert(path, interfaces.value(kAdapter));
        if (interfaces.contains(kDevice)) {
            m_devices.insert(path, interfaces.value(kDevice));
            const QVariantMap &device = interfaces.value(kDevice);
            // A device can appear already paired and connected; no later property change would
            // announce that connection.
            connected = device.value(QStringLiteral("Paired")).toBool()
                && device.value(QStringLiteral("Connected")).toBool();
        }
    }
    publish();
    // Called after the map is updated and the lock released, so a handler that asks
    // pairedDevices() already finds the device.
    if (connected && m_connectionHandler)
        m_connectionHandler(true);
}

void BluezBluetooth::onInterfacesRemoved(const QDBusMessage &message)
{
    const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    // The signal carries only the names of the removed interfaces, no properties.
    const QStringList interfaces = message.arguments().value(1).toStringList();
    bool wasConnected = false;
    {
        QMutexLocker lock(&m_mutex);
        if (interfaces.contains(kAdapter))
            m_adapters.remove(path);
        if (interfaces.contains(kDevice)) {
            // The stored copy is the last record of whether the device was connected. For an
            // unknown path take() returns an empty map, which counts as not connected.
            const QVariantMap device = m_devices.take(path);
            wasConnected = device.value(QStringLiteral("Paired")).toBool()
                && device.value(QStringLiteral("Connected")).toBool();
        }
    }
    publish();
    if (wasConnected && m_connectionHandler)
        m_connectionHandler(false);
}

void BluezBluetooth::onPropertiesChanged(const QDBusMessage &message)
{
    const QString interface = message.arguments().value(0).toString();
    const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().value(1));
    // The arguments name the interface and its changes; which object changed is told only by the
    // message's path.
    const QString path = message.path();
    std::optional<bool> connection;
    {
        QMutexLocker lock(&m_mutex);
        QMap<QString, QVariantMap> *objects = interface == kAdapter ? &m_adapters
            : interface == kDevice                                  ? &m_devices
                                                                    : nullptr;
        // Other interfaces, and objects not in the maps, are ignored.
        if (!objects || !objects->contains(path))
            return;
        QVariantMap &properties = (*objects)[path];
        // Read before the merge below overwrites it.
        const bool wasConnected = properties.value(QStringLiteral("Connected")).toBool();
        // Replaces the keys that were sent and keeps the rest. If a paired device holds Connected
        // false and true arrives, connection becomes true; a change of Alias alone leaves it
        // without a value.
        properties.insert(changed);
        if (interface == kDevice && properties.value(QStringLiteral("Paired")).toBool()) {
            const bool isConnected = properties.value(QStringLiteral("Connected")).toBool();
            if (isConnected != wasConnected)
                connection = isConnected;
        }
    }
    publish();
    if (connection && m_connectionHandler)
        m_connectionHandler(*connection);
}

void BluezBluetooth::onNameOwnerChanged(const QString &, const QString &, const QString &newOwner)
{
    // An empty new owner means the name was given up; otherwise a service has started or replaced
    // the old one, and its objects must be read anew.
    if (!newOwner.isEmpty()) {
        refresh();
        return;
    }
    // bluetoothd went away: no adapters and no devices until it is back.
    {
        QMutexLocker lock(&m_mutex);
        m_adapters.clear();
        m_devices.clear();
        m_serviceUp = false;
    }
    // m_loaded stays set, so the state handler hears of the loss: unknown, or unauthorized if
    // access had been denied.
    publish();
}
