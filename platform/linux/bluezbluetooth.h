#pragma once

#include "platform/bluetooth.h"

#include <QDBusConnection>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

class MainQueue;
class QDBusMessage;
class QDBusError;

// BlueZ over the system bus: the adapters' power and the paired devices, kept from the object
// manager's objects and followed through its signals and PropertiesChanged.
class BluezBluetooth : public QObject, public Bluetooth
{
    Q_OBJECT
public:
    BluezBluetooth(QDBusConnection bus, MainQueue &queue);
    ~BluezBluetooth() override;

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

    // The state that BlueZ's objects stand for: powered on when any adapter is.
    [[nodiscard]] int state() const;

private slots:
    void onInterfacesAdded(const QDBusMessage &message);
    void onInterfacesRemoved(const QDBusMessage &message);
    void onPropertiesChanged(const QDBusMessage &message);
    void onNameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    void refresh();
    void handleReply(const QDBusMessage &reply, const QDBusError &error);
    // Tells the handlers what changed since they last heard.
    void publish();

    QDBusConnection m_bus;
    MainQueue &m_queue;
    mutable QMutex m_mutex; // the scan worker reads the devices and the authorization
    QMap<QString, QVariantMap> m_adapters; // object path to Adapter1 properties
    QMap<QString, QVariantMap> m_devices; // object path to Device1 properties
    bool m_serviceUp = false;
    bool m_loaded = false;
    int m_authorization = allowedAlways;
    StateHandler m_stateHandler;
    AuthorizationHandler m_authorizationHandler;
    ConnectionHandler m_connectionHandler;
    bool m_stateDelivered = false;
    int m_lastState = unknown;
    int m_lastAuthorization = allowedAlways;
    quint64 m_refreshes = 0;
};
