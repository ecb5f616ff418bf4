#pragma once

#include "platform/hid.h"
#include "platform/mainqueue.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

inline const QString kHIDDeviceConnectedNotification = QStringLiteral("HIDDeviceConnectedNotification");
inline const QString kHIDDeviceDisconnectedNotification = QStringLiteral("HIDDeviceDisconnectedNotification");
inline const QString kBluetoothStateChangedNotification = QStringLiteral("BluetoothStateChangedNotification");
inline const QString kBluetoothAuthorizationChangedNotification
    = QStringLiteral("BluetoothAuthorizationChangedNotification");
inline const QString kIOBluetoothDeviceConnectedNotification = QStringLiteral("IOBluetoothDeviceConnected");
inline const QString kIOBluetoothDeviceDisconnectedNotification
    = QStringLiteral("IOBluetoothDeviceDisconnected");

// One listed device: its display name, its id ("hid_…" or "bt_…") and the Bluetooth flag.
struct KeyboardDeviceEntry
{
    QString name;
    QString id;
    bool isBluetoothDevice = true;
    friend bool operator==(const KeyboardDeviceEntry &, const KeyboardDeviceEntry &) = default;
};

// One serial worker thread for the scans. What a task hands back runs on the main queue, in
// the order the tasks finished.
class SerialWorker
{
public:
    explicit SerialWorker(const QString &label);
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Runs `work` on the worker; the task it returns (if any) goes to the main queue.
    void async(std::function<MainQueue::Task()> work);
    // Blocks until nothing is queued or running, then hands what the tasks returned to the
    // main queue at once. For tests in virtual time, where no event loop carries them over.
    void waitUntilIdle();
    [[nodiscard]] QString label() const { return m_pool.objectName(); }

private:
    void deliver();

    QThreadPool m_pool;
    QMutex m_mutex;
    QList<MainQueue::Task> m_done; // guarded by m_mutex
    // Lives on the main thread: the worker wakes the main thread through it.
    QObject m_mainContext;
};

// Finds the keyboards on a Bluetooth transport and the connected paired Bluetooth devices,
// keeps the device list, announces each device that comes and goes, follows the Bluetooth
// authorization and power state, and resolves a device id to the keyboard to watch.
class HIDDeviceManager
{
public:
    HIDDeviceManager();
    ~HIDDeviceManager();
    HIDDeviceManager(const HIDDeviceManager &) = delete;
    HIDDeviceManager &operator=(const HIDDeviceManager &) = delete;

    [[nodiscard]] static HIDDeviceManager &shared();

    void updateBluetoothAuthorization();
    void handleBluetoothDenied();
    void setupHIDManager();
    void startScan();
    [[nodiscard]] QList<KeyboardDeviceEntry> getConnectedDevices();
    [[nodiscard]] std::optional<Hid::DeviceRef> deviceForId(const QString &id);
    void removeObservers();

    // The id of an HID keyboard from its properties; the scan and the lookup both use it.
    [[nodiscard]] static QString deviceId(const Hid::Device &device);
    // The console's form of a list: [(name: "…", id: "…", isBluetoothDevice: true), …].
    [[nodiscard]] static QString describe(const QList<KeyboardDeviceEntry> &list);

    [[nodiscard]] bool isBluetoothAuthorized() const { return m_isBluetoothAuthorized; }
    [[nodiscard]] bool isBluetoothPoweredOn() const { return m_isBluetoothPoweredOn; }
    [[nodiscard]] bool isActivelyScanning() const;
    [[nodiscard]] bool hasScanTimer() const { return m_scanTimer != 0; }
    [[nodiscard]] SerialWorker &serialQueue() { return *m_serialQueue; }

private:
    struct ScanResult
    {
        QList<KeyboardDeviceEntry> devices;
        QStringList lines;
    };
    // Sets the authorization flag from the platform; true when access is refused.
    bool readBluetoothAuthorization();
    void handleAuthorizationChanged();
    void handlePowerState(int state);
    [[nodiscard]] ScanResult scanDevices(const QList<KeyboardDeviceEntry> &previous) const;
    void applyScanResult(
        quint64 generation, const ScanResult &result, const QList<KeyboardDeviceEntry> &previous);
    void postDeviceChanges(const QStringList &added, const QStringList &removed,
        const QList<KeyboardDeviceEntry> &newList, const QList<KeyboardDeviceEntry> &previous);
    void stopScanTimer();
    // A main-queue task that runs only while this manager exists.
    [[nodiscard]] MainQueue::Task whileAlive(std::function<void(HIDDeviceManager &)> task);

    bool m_manager = false;
    QList<KeyboardDeviceEntry> m_connectedDevices; // guarded by m_stateLock
    MainQueue::TimerId m_scanTimer = 0;
    bool m_isActivelyScanning = false; // guarded by m_stateLock
    // Counts scans and denials, so that a result overtaken by either is dropped. Guarded by m_stateLock.
    quint64 m_scanGeneration = 0;
    std::unique_ptr<SerialWorker> m_serialQueue;
    mutable QMutex m_stateLock;
    bool m_bluetoothManager = false;
    std::atomic<bool> m_isBluetoothAuthorized = false;
    std::atomic<bool> m_isBluetoothPoweredOn = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
