#pragma once

#include "devices/accessibilityprompts.h"
#include "devices/hiddevicemanager.h"
#include "devices/keyboardlistrefresh.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class KeyboardDeviceService;

inline const QString kShowNotification = QStringLiteral("ShowNotification");
inline const QString kSelectedKeyboardDeviceNameDefaultsKey = QStringLiteral("SelectedKeyboardDeviceName");
inline const QString kKeyboardMonitoringEnabledDefaultsKey = QStringLiteral("KeyboardMonitoringEnabled");

// The keyboard state behind the main window: the listed keyboards (fetched by its periodic
// refresh), the selected one (kept in the store and restored at start), each device's connection
// state and history, and the monitoring switch with the Accessibility prompts it needs.
class KeyboardViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window owns the one keyboard view model; screens take it as a property.")
    Q_PROPERTY(bool showBluetoothManagerButton READ showBluetoothManagerButton CONSTANT)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    // Each entry a map {"name", "id"}, in the order received.
    Q_PROPERTY(QVariantList connectedDevices READ connectedDevicesValue NOTIFY connectedDevicesChanged)
    // An empty text when nothing is selected.
    Q_PROPERTY(QString selectedDeviceId READ selectedDeviceIdValue NOTIFY selectedDeviceIdChanged)
    Q_PROPERTY(bool showDeviceList READ showDeviceList WRITE setShowDeviceList NOTIFY showDeviceListChanged)
    // Device id to the raw value of its ConnectionState.
    Q_PROPERTY(QVariantMap connectionStatus READ connectionStatusValue NOTIFY connectionStatusChanged)
    // Device id to a list of maps {"id", "timestamp", "state"}.
    Q_PROPERTY(QVariantMap connectionHistory READ connectionHistoryValue NOTIFY connectionHistoryChanged)
    Q_PROPERTY(qint64 batteryLevel READ batteryLevel NOTIFY batteryLevelChanged)
    Q_PROPERTY(BatteryState batteryState READ batteryState NOTIFY batteryStateChanged)

public:
    enum class ConnectionState {
        disconnected = 0,
        connecting = 1,
        connected = 2,
        unstable = 3,
        failed = 4,
        sleep = 5
    };
    Q_ENUM(ConnectionState)
    enum class BatteryState { unknown, critical, low, medium, good, full };
    Q_ENUM(BatteryState)

    struct ConnectionHistoryPoint
    {
        QUuid id;
        double timestamp = 0; // wall-clock seconds since 2001
        ConnectionState state = ConnectionState::disconnected;
    };
    struct Device
    {
        QString name;
        QString id;
        friend bool operator==(const Device &, const Device &) = default;
    };

    static constexpr double minDeviceRefreshInterval = KeyboardListRefresh::minDeviceRefreshInterval;
    static constexpr double kRefreshTimerInterval = KeyboardListRefresh::kRefreshTimerInterval;
    static constexpr double kRestoreDelay = 1.0;

    explicit KeyboardViewModel(QObject *parent = nullptr);
    ~KeyboardViewModel() override;

    // ConnectionState's colour (by the current theme), text and symbol.
    [[nodiscard]] Q_INVOKABLE static QColor color(ConnectionState state);
    [[nodiscard]] Q_INVOKABLE static QString localizedName(ConnectionState state);
    [[nodiscard]] static QString iconName(ConnectionState state);
    [[nodiscard]] static QString textKey(ConnectionState state);
    // No value outside 0...5.
    [[nodiscard]] static std::optional<ConnectionState> connectionStateFromRaw(int raw);

    [[nodiscard]] bool showBluetoothManagerButton() const { return m_showBluetoothManagerButton; }
    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }
    // Every assignment runs the did-set, the same value included.
    void setIsEnabled(bool enabled);
    [[nodiscard]] const QList<Device> &connectedDevices() const { return m_connectedDevices; }
    [[nodiscard]] const std::optional<QString> &selectedDeviceId() const { return m_selectedDeviceId; }
    // Every assignment runs selectedDeviceIdDidSet with the previous value.
    void setSelectedDeviceId(const std::optional<QString> &id);
    [[nodiscard]] bool showDeviceList() const { return m_showDeviceList; }
    void setShowDeviceList(bool show);
    [[nodiscard]] const QHash<QString, ConnectionState> &connectionStatus() const
    {
        return m_connectionStatus;
    }
    [[nodiscard]] const QHash<QString, QList<ConnectionHistoryPoint>> &connectionHistory() const
    {
        return m_connectionHistory;
    }
    [[nodiscard]] qint64 batteryLevel() const { return m_batteryLevel; }
    [[nodiscard]] BatteryState batteryState() const { return m_batteryState; }
    [[nodiscard]] KeyboardDeviceService &deviceService() const { return m_deviceService; }

    Q_INVOKABLE void refreshDeviceList() { m_refresh.refreshDeviceList(); }
    void applyDeviceList(const QList<KeyboardDeviceEntry> &list);
    Q_INVOKABLE void selectDevice(const QString &id);
    void restoreSavedDevice(const QString &storedId);
    void syncState();
    [[nodiscard]] Q_INVOKABLE QString statusIconName(const QString &deviceId) const;
    [[nodiscard]] Q_INVOKABLE QString batteryIconName() const;

    // The monitoring switch and the Accessibility prompts.
    void startMonitoring();
    void stopMonitoring();
    void stopAllServices();
    void checkAccessibility() { m_prompts.checkAccessibility(); }

signals:
    void isEnabledChanged();
    void connectedDevicesChanged();
    void selectedDeviceIdChanged();
    void showDeviceListChanged();
    void connectionStatusChanged();
    void connectionHistoryChanged();
    void batteryLevelChanged();
    void batteryStateChanged();
    // A change of the whole object, after syncState and a selection.
    void objectChanged();

private:
    [[nodiscard]] QVariantList connectedDevicesValue() const;
    [[nodiscard]] QString selectedDeviceIdValue() const { return m_selectedDeviceId.value_or(QString()); }
    [[nodiscard]] QVariantMap connectionStatusValue() const;
    [[nodiscard]] QVariantMap connectionHistoryValue() const;

    void isEnabledDidSet();
    void selectedDeviceIdDidSet(const std::optional<QString> &previous);
    void handleDeviceConnected(const QVariantMap &userInfo);
    void handleDeviceDisconnected(const QVariantMap &userInfo);
    void handleKeyEvent(const QVariantMap &userInfo);
    void setupObservers();
    void removeObservers();

    void setState(const QString &id, ConnectionState state);
    void appendHistory(const QString &id, ConnectionState state);
    [[nodiscard]] const Device *listed(const QString &id) const;
    [[nodiscard]] const Device *listedByName(const QString &name) const;
    // A main-queue task that runs only while this view model exists.
    [[nodiscard]] MainQueue::Task whileAlive(std::function<void(KeyboardViewModel &)> task);

    bool m_showBluetoothManagerButton = false;
    bool m_isEnabled = true;
    QList<Device> m_connectedDevices;
    std::optional<QString> m_selectedDeviceId;
    bool m_showDeviceList = false;
    QHash<QString, ConnectionState> m_connectionStatus;
    QHash<QString, QList<ConnectionHistoryPoint>> m_connectionHistory;
    KeyboardListRefresh m_refresh{[this](const QList<KeyboardDeviceEntry> &list) { applyDeviceList(list); }};
    QHash<QString, QString> m_deviceNameToIdMap;
    QList<NotificationCenter::Token> m_notificationObservers;
    KeyboardDeviceService &m_deviceService;
    qint64 m_batteryLevel = -1;
    BatteryState m_batteryState = BatteryState::unknown;

    // Until the first device list has come, an empty selection says nothing about the stored
    // one: the keyboard may simply not be listed yet.
    bool m_firstListApplied = false;
    std::optional<QString> m_pendingRestoreId;
    AccessibilityPrompts m_prompts{[this] { return m_isEnabled; }};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
