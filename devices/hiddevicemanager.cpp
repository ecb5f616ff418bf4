/*
 * Keeps a list of Bluetooth devices in step with the platform by running whole scans and comparing
 * ids. Power, authorization and connection events arrive on the main queue and lead to startScan,
 * which hands scanDevices to a single worker thread. The result returns through SerialWorker and
 * the main queue to applyScanResult, which updates the list, posts what came and went, and starts
 * or stops the rescan timer. The list, the scanning flag and the scan generation are shared
 * between both threads under m_stateLock. Notifications and console lines go out after that lock
 * is released.
 */
#include "devices/hiddevicemanager.h"

#include "platform/bluetooth.h"
#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QSet>
#include <QStringBuilder>

#include <limits>

using ConsoleLines::say;

namespace {

const QString kSerialQueueLabel = QStringLiteral("org.tarnello.Tarnello.hidmanager.serial");
// Interval of the repeating rescan, which applyScanResult starts after a scan that found no
// device.
constexpr double kRescanInterval = 60.0;

MainQueue &mainQueue() { return Platform::current().mainQueue(); }

NotificationCenter &center() { return Platform::current().notificationCenter(); }

// Checks the stored type because QVariant's own conversion would also turn a bool, a double or a
// string of digits into a number.
bool isIntegerType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

// The value when it is an integer within [low, high].
std::optional<qint64> integerWithin(const QVariant &value, qint64 low, qint64 high)
{
    if (!isIntegerType(value))
        return std::nullopt;
    // Unsigned 64-bit values are compared as unsigned, since the largest of them do not fit a
    // qint64. With a high of 2147483647, a value of 2147483648 gives nullopt. Low is not looked at
    // here, so this branch suits ranges that start at or below zero, and high must not be
    // negative.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        const quint64 u = value.toULongLong();
        if (u > quint64(high))
            return std::nullopt;
        return qint64(u);
    }
    const qint64 v = value.toLongLong();
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

// An invalid variant fails this test too, so a property without a value is treated like one of the
// wrong type.
bool isString(const QVariant &value) { return value.typeId() == QMetaType::QString; }

// Looks for the word anywhere and in any case, so "Bluetooth Low Energy" counts as well as
// "Bluetooth".
bool onBluetoothTransport(const Hid::Device &device)
{
    const QVariant transport = device.property(QStringLiteral("Transport"));
    return isString(transport) && transport.toString().toLower().contains(QLatin1String("bluetooth"));
}

QStringList idsOf(const QList<KeyboardDeviceEntry> &list)
{
    QStringList ids;
    for (const KeyboardDeviceEntry &entry : list)
        ids.append(entry.id);
    return ids;
}

// The pointer leads into the caller's list, so it holds only while that list exists unchanged.
// With duplicate ids the first entry wins.
const KeyboardDeviceEntry *firstWithId(const QList<KeyboardDeviceEntry> &list, const QString &id)
{
    for (const KeyboardDeviceEntry &entry : list) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

QVariantMap payload(const KeyboardDeviceEntry &entry)
{
    return {{QStringLiteral("name"), entry.name}, {QStringLiteral("id"), entry.id}};
}

} // namespace

// ---- SerialWorker

SerialWorker::SerialWorker(const QString &label)
{
    m_pool.setObjectName(label);
    // One thread, so the tasks run one after another in the order they were queued.
    m_pool.setMaxThreadCount(1);
    // A negative timeout means the idle thread does not expire, so it stays for later scans.
    m_pool.setExpiryTimeout(-1);
}

SerialWorker::~SerialWorker()
{
    // A scan under way finishes (it only reads); the queued ones are dropped with their results.
    m_pool.clear();
    // The wait has to happen here: m_pool is declared first and therefore destroyed last, when the
    // mutex, the result list and the context object that a running task uses would already be
    // gone. Results not yet delivered are dropped with them.
    m_pool.waitForDone();
}

// A result travels in three steps: the worker appends it to m_done, a queued call brings deliver()
// to the main thread, and deliver() passes it to the main queue. An empty result stops after the
// first function call.
void SerialWorker::async(std::function<MainQueue::Task()> work)
{
    m_pool.start([this, work = std::move(work)] {
        MainQueue::Task result = work();
        if (!result)
            return;
        {
            // Held just for the append; the work itself has run without the lock, so a long scan
            // does not block deliver().
            QMutexLocker lock(&m_mutex);
            m_done.append(std::move(result));
        }
        // The main queue belongs to the main thread; the result crosses over through Qt's own
        // thread-safe queued call.
        QMetaObject::invokeMethod(
            &m_mainContext, [this] { deliver(); }, Qt::QueuedConnection);
    });
}

void SerialWorker::waitUntilIdle()
{
    m_pool.waitForDone();
    // Call this on the main thread, as the main queue is used directly. Queued calls to deliver()
    // that are still pending find m_done empty later and do nothing.
    deliver();
}

// Takes whatever has finished so far, not one result per call. If two tasks finish before the
// first call runs, that call takes both and the second finds none.
void SerialWorker::deliver()
{
    QList<MainQueue::Task> done;
    {
        QMutexLocker lock(&m_mutex);
        done.swap(m_done);
    }
    // Runs after the lock is released, so the worker can add its next result meanwhile.
    for (MainQueue::Task &task : done)
        mainQueue().async(std::move(task));
}

// ---- HIDDeviceManager

HIDDeviceManager::HIDDeviceManager()
    : m_serialQueue(std::make_unique<SerialWorker>(kSerialQueueLabel))
{
    // The central manager: its first state arrives soon after, and starts the first scan.
    Bluetooth &bluetooth = Platform::current().bluetooth();
    // The handler does no work itself: it queues the state by value, and handlePowerState runs
    // later from the main queue. This also keeps a state reported during construction from being
    // handled before the constructor is done.
    bluetooth.setStateHandler([this](int state) {
        mainQueue().async(whileAlive([state](HIDDeviceManager &self) { self.handlePowerState(state); }));
    });
    m_bluetoothManager = true;
    // Runs before the observers below are registered, so this first post is made while the manager
    // is not yet listening to its own notification. It also sets the flag without which startScan
    // refuses to run.
    updateBluetoothAuthorization();
    setupHIDManager();

    center().addObserver(
        kBluetoothAuthorizationChangedNotification,
        [this](const QVariantMap &) { handleAuthorizationChanged(); }, this);
    // A connection notice names no device, so connect and disconnect both lead to a complete scan,
    // and the comparison in applyScanResult finds out what changed.
    center().addObserver(
        kIOBluetoothDeviceConnectedNotification,
        [this](const QVariantMap &) {
            say(QStringLiteral("检测到蓝牙设备连接"));
            startScan();
        },
        this);
    center().addObserver(
        kIOBluetoothDeviceDisconnectedNotification,
        [this](const QVariantMap &) {
            say(QStringLiteral("检测到蓝牙设备断开"));
            startScan();
        },
        this);

    // Access granted or taken away while we run, and the stack's own connection notices, which
    // are what the two device observers above wait for.
    bluetooth.setAuthorizationHandler([this] {
        mainQueue().async(whileAlive([](HIDDeviceManager &self) { self.updateBluetoothAuthorization(); }));
    });
    bluetooth.setConnectionHandler([this](bool connected) {
        mainQueue().async(whileAlive([connected](HIDDeviceManager &) {
            center().post(connected ? kIOBluetoothDeviceConnectedNotification
                                    : kIOBluetoothDeviceDisconnectedNotification);
        }));
    });
}

HIDDeviceManager::~HIDDeviceManager()
{
    Bluetooth &bluetooth = Platform::current().bluetooth();
    // The three handlers capture `this`, so they are taken away before anything they lead to is
    // torn down.
    bluetooth.setStateHandler({});
    bluetooth.setAuthorizationHandler({});
    bluetooth.setConnectionHandler({});
    // The worker goes first: no scan may outlive the state it reads.
    m_serialQueue.reset();
    stopScanTimer();
    removeObservers();
    // Comes after the worker is gone, because a scan reads devices through this manager. The flag
    // records that creation succeeded, so close() is also called when open() had reported an
    // error.
    if (m_manager)
        Platform::current().hid().close();
    say(QStringLiteral("HIDDeviceManager - 已释放"));
}

HIDDeviceManager &HIDDeviceManager::shared() { return SharedInstances::get<HIDDeviceManager>(); }

MainQueue::Task HIDDeviceManager::whileAlive(std::function<void(HIDDeviceManager &)> task)
{
    // The leading :: selects the free function; without it the name would find this member itself.
    return ::whileAlive(*this, m_alive, std::move(task));
}

// True from startScan until the result is applied on the main thread or access is denied, which is
// longer than the worker's own run.
bool HIDDeviceManager::isActivelyScanning() const
{
    QMutexLocker lock(&m_stateLock);
    return m_isActivelyScanning;
}

// The flag and the return value are not opposites. A status that is neither allowed nor refused
// clears the flag but returns false, so callers do not treat an undecided permission as a denial.
bool HIDDeviceManager::readBluetoothAuthorization()
{
    const int status = Platform::current().bluetooth().authorization();
    m_isBluetoothAuthorized = status == Bluetooth::allowedAlways;
    return status == Bluetooth::restricted || status == Bluetooth::denied;
}

// Posts even when the status is the same as before. A refusal is handled first, so observers of
// this post find the device list already emptied.
void HIDDeviceManager::updateBluetoothAuthorization()
{
    if (readBluetoothAuthorization())
        handleBluetoothDenied();
    center().post(kBluetoothAuthorizationChangedNotification,
        {{QStringLiteral("status"), Platform::current().bluetooth().authorization()}});
}

void HIDDeviceManager::handleAuthorizationChanged()
{
    // Re-read without posting again: the post is what brought us here. A refusal was already
    // handled by the update that posted, unless access was granted until now.
    const bool wasAuthorized = m_isBluetoothAuthorized;
    if (readBluetoothAuthorization() && wasAuthorized)
        handleBluetoothDenied();
    // Both conditions count here. Until the first power state arrives the powered flag is false,
    // so an authorization change alone starts no scan.
    if (m_isBluetoothAuthorized && m_isBluetoothPoweredOn)
        startScan();
    else
        stopScanTimer();
}

// An unauthorized state leaves the powered flag as it was, since it says nothing about power.
// States other than unauthorized and powered on count as not powered.
void HIDDeviceManager::handlePowerState(int state)
{
    if (state == Bluetooth::unauthorized) {
        m_isBluetoothAuthorized = false;
        handleBluetoothDenied();
    } else if (state == Bluetooth::poweredOn) {
        m_isBluetoothPoweredOn = true;
        if (m_isBluetoothAuthorized)
            startScan();
    } else {
        m_isBluetoothPoweredOn = false;
        stopScanTimer();
    }
    center().post(kBluetoothStateChangedNotification, {{QStringLiteral("state"), state}});
}

void HIDDeviceManager::handleBluetoothDenied()
{
    say(QStringLiteral("蓝牙权限被拒绝"));
    stopScanTimer();
    QList<KeyboardDeviceEntry> taken;
    {
        QMutexLocker lock(&m_stateLock);
        // Swapping empties the list in one step under the lock, so a repeated denial finds nothing
        // and announces no device twice.
        taken.swap(m_connectedDevices);
        // A scan under way must not bring the devices back: its result is dropped when it
        // arrives, and a scan may start again as soon as access returns.
        ++m_scanGeneration;
        m_isActivelyScanning = false;
    }
    // Posted without the lock, because an observer may call getConnectedDevices, which takes the
    // same non-recursive mutex.
    for (const KeyboardDeviceEntry &entry : std::as_const(taken))
        center().post(kHIDDeviceDisconnectedNotification, payload(entry));
    // The state here is the string "denied", while handlePowerState posts the same notification
    // with an integer, so observers have to expect both types. An unauthorized state produces
    // both, this one first.
    center().post(kBluetoothStateChangedNotification, {{QStringLiteral("state"), QStringLiteral("denied")}});
}

void HIDDeviceManager::setupHIDManager()
{
    Hid &hid = Platform::current().hid();
    if (!hid.createManager()) {
        say(QStringLiteral("Failed to create HID manager"));
        // m_manager stays false, so scans and lookups treat the HID devices as an empty list,
        // while paired Bluetooth devices are still found.
        return;
    }
    // Set before open() and kept if that fails: the failure is just logged, and later scans still
    // ask for the devices.
    m_manager = true;
    const int result = hid.open();
    if (result != 0)
        say(QStringLiteral("Failed to open HID manager: ") % QString::number(qint32(result)));
}

// Lets one scan run at a time; a request made during a scan is dropped, not remembered.
// Authorization is checked here, but not power.
void HIDDeviceManager::startScan()
{
    if (!m_isBluetoothAuthorized) {
        say(QStringLiteral("蓝牙未授权，无法扫描设备"));
        return;
    }
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_stateLock);
        if (m_isActivelyScanning) {
            lock.unlock();
            say(QStringLiteral("正在扫描中，跳过本次扫描"));
            return;
        }
        // The flag and the number change under one lock, so they belong to the same scan. If the
        // counter stands at 5, this scan carries 6; a denial before its result arrives makes it 7,
        // and the result is dropped.
        m_isActivelyScanning = true;
        generation = ++m_scanGeneration;
    }
    say(QStringLiteral("开始扫描设备..."));
    // The worker dies with the manager, so the scan may use it; its result checks again.
    m_serialQueue->async([this, generation]() -> MainQueue::Task {
        QList<KeyboardDeviceEntry> previous;
        {
            QMutexLocker lock(&m_stateLock);
            // Copied when the worker gets to the scan. applyScanResult receives it later to look
            // up the names of devices that have gone.
            previous = m_connectedDevices;
        }
        ScanResult result = scanDevices(previous);
        return whileAlive([generation, result = std::move(result), previous](HIDDeviceManager &self) {
            self.applyScanResult(generation, result, previous);
        });
    });
}

// Runs on the worker and changes no member. HID devices come first with "hid_" ids, then connected
// paired devices with "bt_" ids. As the prefixes differ, the duplicate check works within a source
// and not between the two.
HIDDeviceManager::ScanResult HIDDeviceManager::scanDevices(const QList<KeyboardDeviceEntry> &) const
{
    // The console belongs to the main thread: the scan's lines are written there, in order,
    // just before its result is applied.
    ScanResult result;
    QStringList &lines = result.lines;
    QList<KeyboardDeviceEntry> &list = result.devices;
    // A failed query counts as no paired devices, so the scan goes on with the HID devices alone.
    const QList<Bluetooth::PairedDevice> paired
        = Platform::current().bluetooth().pairedDevices().value_or(QList<Bluetooth::PairedDevice>());
    lines.append(
        QStringLiteral("找到已配对的蓝牙设备: ") % QString::number(paired.size()) % QStringLiteral("个"));

    const std::optional<QList<Hid::Device>> devices
        = m_manager ? Platform::current().hid().copyDevices() : std::nullopt;
    for (const Hid::Device &device : devices.value_or(QList<Hid::Device>())) {
        const QVariant product = device.property(QStringLiteral("Product"));
        if (!isString(product) || !isString(device.property(QStringLiteral("Transport")))
            || !onBluetoothTransport(device))
            continue;
        const QString id = deviceId(device);
        lines.append(
            QStringLiteral("发现蓝牙HID设备: ") % product.toString() % QStringLiteral(", ID: ") % id);
        // Two HID entries with the same id become one listed device, under the name met first.
        if (!firstWithId(list, id))
            list.append({product.toString(), id, true});
    }
    for (const Bluetooth::PairedDevice &device : paired) {
        if (!device.name)
            continue;
        lines.append(QStringLiteral("蓝牙设备: ") % *device.name % QStringLiteral(", 连接状态: ")
            % (device.connected ? QStringLiteral("true") : QStringLiteral("false")));
        if (!device.connected)
            continue;
        lines.append(QStringLiteral("发现已连接的蓝牙设备: ") % *device.name);
        const QString address = device.address.value_or(QString());
        // The id is built from the address, so a connected device without one appears in the log
        // but cannot be listed.
        if (address.isEmpty())
            continue;
        // Address "aa-bb" becomes "bt_aa-bb"; deviceForId relies on this prefix to choose its
        // lookup and to get the address back.
        const QString id = QStringLiteral("bt_") % address;
        if (!firstWithId(list, id))
            list.append({*device.name, id, true});
    }
    lines.append(
        QStringLiteral("扫描完成，找到 ") % QString::number(list.size()) % QStringLiteral(" 个蓝牙键盘"));
    return result;
}

// Runs on the main thread. The scan's console lines are written even if its result is then dropped
// as overtaken.
void HIDDeviceManager::applyScanResult(
    quint64 generation, const ScanResult &result, const QList<KeyboardDeviceEntry> &previous)
{
    for (const QString &line : result.lines)
        say(line);
    QStringList added;
    QStringList removed;
    QString verdict;
    {
        // The early return below leaves the scanning flag and the timer alone: a denial has
        // already cleared the flag, or it now belongs to a newer scan.
        QMutexLocker lock(&m_stateLock);
        // Overtaken by a denial or by a newer scan: announcing it would bring back devices that
        // were just taken away.
        if (generation != m_scanGeneration)
            return;
        // Taken before the list is replaced, as they are the old side of the comparison. Old ids
        // a, b and new ids b, c give c as added and a as removed.
        const QStringList currentIds = idsOf(m_connectedDevices);
        const QStringList newIds = idsOf(result.devices);
        const QSet<QString> current(currentIds.cbegin(), currentIds.cend());
        const QSet<QString> fresh(newIds.cbegin(), newIds.cend());
        // Sets ignore order, so the same devices met in another order are no change. A device that
        // has only a new name is no change either, and the stored entry stays.
        if (current == fresh) {
            verdict = QStringLiteral("设备列表未发生变化");
        } else {
            m_connectedDevices = result.devices;
            verdict = QStringLiteral("设备列表已更新: ") % describe(result.devices);
        }
        // Cleared under the same lock that stored the list, so whoever sees the scan as finished
        // also sees its outcome.
        m_isActivelyScanning = false;
        // In list order, so that the announcements come in the order the scan met the devices.
        for (const QString &id : newIds) {
            if (!current.contains(id) && !added.contains(id))
                added.append(id);
        }
        for (const QString &id : currentIds) {
            if (!fresh.contains(id) && !removed.contains(id))
                removed.append(id);
        }
    }
    say(verdict);
    // The new list is already stored and the lock released, so an observer that asks for the
    // devices gets the updated list without blocking.
    postDeviceChanges(added, removed, result.devices, previous);

    // The timer serves only the search for a first device; once one is listed, connection notices
    // lead to further scans. After another empty scan the running timer is kept, as the check for
    // 0 prevents a second one.
    if (!result.devices.isEmpty()) {
        stopScanTimer();
    } else if (m_scanTimer == 0) {
        m_scanTimer = mainQueue().every(
            kRescanInterval, whileAlive([](HIDDeviceManager &self) { self.startScan(); }));
    }
}

// Arrivals are posted before departures, so when one device replaces another, observers hear of
// the new one first.
void HIDDeviceManager::postDeviceChanges(const QStringList &added, const QStringList &removed,
    const QList<KeyboardDeviceEntry> &newList, const QList<KeyboardDeviceEntry> &previous)
{
    for (const QString &id : added) {
        if (const KeyboardDeviceEntry *entry = firstWithId(newList, id))
            center().post(kHIDDeviceConnectedNotification, payload(*entry));
    }
    for (const QString &id : removed) {
        // The list the scan started from; a device removed meanwhile (by a denial) was already
        // announced, and its result is dropped before it gets here.
        const KeyboardDeviceEntry *entry = firstWithId(previous, id);
        // Without an entry the name is empty, but the id is still sent so that observers can drop
        // the device.
        center().post(kHIDDeviceDisconnectedNotification,
            entry ? payload(*entry)
                  : QVariantMap{{QStringLiteral("name"), QString()}, {QStringLiteral("id"), id}});
    }
}

void HIDDeviceManager::stopScanTimer()
{
    if (m_scanTimer != 0) {
        mainQueue().cancel(m_scanTimer);
        // Zero means no timer to hasScanTimer and applyScanResult, which could not start a new one
        // if the old id stayed. It also makes a repeated stop do nothing.
        m_scanTimer = 0;
    }
}

// Returns at once with what is known. An empty answer also queues a scan, whose devices arrive
// through the connected notifications and not through this call.
QList<KeyboardDeviceEntry> HIDDeviceManager::getConnectedDevices()
{
    QMutexLocker lock(&m_stateLock);
    const QList<KeyboardDeviceEntry> copy = m_connectedDevices;
    lock.unlock();
    if (!copy.isEmpty()) {
        say(QStringLiteral("返回现有设备列表: ") % describe(copy));
    } else {
        say(QStringLiteral("设备列表为空，立即扫描..."));
        // A turn of the main queue later: starting a scan is cheap, and the scan itself runs
        // on the worker.
        mainQueue().async(whileAlive([](HIDDeviceManager &self) { self.startScan(); }));
    }
    return copy;
}

// Asks the platform afresh instead of using the stored list, so a device can be resolved before a
// scan has listed it. A "bt_" id is tried by serial number first, then through the paired devices;
// other ids are compared with deviceId.
std::optional<Hid::DeviceRef> HIDDeviceManager::deviceForId(const QString &id)
{
    say(QStringLiteral("HIDDeviceManager - 尝试获取设备: ") % id);
    const QList<Hid::Device> devices = m_manager
        ? Platform::current().hid().copyDevices().value_or(QList<Hid::Device>())
        : QList<Hid::Device>();
    if (id.startsWith(QLatin1String("bt_"))) {
        // Works on a copy because remove() changes the string in place: "bt_aa-bb" gives "aa-bb".
        const QString address = QString(id).remove(QStringLiteral("bt_"));
        // A Bluetooth keyboard reports its own address as its serial number: that is the
        // keyboard of this id, whichever others are attached.
        if (!address.isEmpty()) {
            for (const Hid::Device &device : devices) {
                const QVariant serial = device.property(QStringLiteral("SerialNumber"));
                // Ignores case, since the serial number and the address come from different
                // sources; separators still have to agree.
                if (isString(serial) && serial.toString().compare(address, Qt::CaseInsensitive) == 0) {
                    say(QStringLiteral("HIDDeviceManager - 找到匹配的HID设备"));
                    return device.ref;
                }
            }
        }
        const QList<Bluetooth::PairedDevice> paired
            = Platform::current().bluetooth().pairedDevices().value_or(QList<Bluetooth::PairedDevice>());
        for (const Bluetooth::PairedDevice &device : paired) {
            // An exact comparison is enough here, because scanDevices built the id from this same
            // address field.
            if (!device.address || *device.address != address || !device.connected)
                continue;
            say(QStringLiteral("HIDDeviceManager - 找到匹配的蓝牙设备: ")
                % device.name.value_or(QStringLiteral("未知")));
            // No serial number matched, so transport is all that is left to go by: the paired
            // device is connected, and the first HID device on Bluetooth stands for it. If there
            // is none, the search ends in nullopt.
            for (const Hid::Device &hidDevice : devices) {
                if (onBluetoothTransport(hidDevice))
                    return hidDevice.ref;
            }
        }
    } else {
        for (const Hid::Device &device : devices) {
            // Recomputes the id with the function the scan used, so any change to deviceId affects
            // listing and lookup alike.
            if (deviceId(device) == id) {
                say(QStringLiteral("HIDDeviceManager - 找到匹配的HID设备"));
                return device.ref;
            }
        }
    }
    say(QStringLiteral("HIDDeviceManager - 未找到匹配的设备: ") % id);
    return std::nullopt;
}

// Ends the reaction to notifications only; the handlers set on the Bluetooth object in the
// constructor stay until the destructor clears them.
void HIDDeviceManager::removeObservers()
{
    center().removeObservers(this);
    say(QStringLiteral("HIDDeviceManager - 已移除所有通知观察者"));
}

// Tries the properties from the most to the least specific: serial number, unique id, location,
// then product and transport. A property of the wrong type or out of range passes the choice on to
// the next.
QString HIDDeviceManager::deviceId(const Hid::Device &device)
{
    const QVariant serial = device.property(QStringLiteral("SerialNumber"));
    if (isString(serial))
        return QStringLiteral("hid_") % serial.toString();
    if (const auto unique = integerWithin(device.property(QStringLiteral("UniqueID")),
            std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
        return QStringLiteral("hid_") % QString::number(*unique);
    // Limited to 32 bits: 1000 gives "hid_1000", while 2147483648 is rejected and the id is made
    // from the names below.
    if (const auto location = integerWithin(device.property(QStringLiteral("LocationID")),
            std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
        return QStringLiteral("hid_") % QString::number(*location);
    const QString product = device.property(QStringLiteral("Product")).toString();
    const QString transport = device.property(QStringLiteral("Transport")).toString();
    QString id = QStringLiteral("hid_") % product % u'_' % transport;
    // "My Keyboard" on "Bluetooth" becomes "hid_My_Keyboard_Bluetooth". Two devices of the same
    // model share such an id, and a scan then lists one of them.
    return id.replace(u' ', u'_');
}

// An empty list gives "[]". Names are inserted without escaping, so the text is for reading and
// not for parsing.
QString HIDDeviceManager::describe(const QList<KeyboardDeviceEntry> &list)
{
    QStringList parts;
    for (const KeyboardDeviceEntry &entry : list)
        parts.append(QStringLiteral("(name: \"") % entry.name % QStringLiteral("\", id: \"") % entry.id
            % QStringLiteral("\", isBluetoothDevice: ")
            % (entry.isBluetoothDevice ? QStringLiteral("true") : QStringLiteral("false")) % u')');
    return u'[' % parts.join(QStringLiteral(", ")) % u']';
}
