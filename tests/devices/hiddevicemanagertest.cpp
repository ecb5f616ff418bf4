/*
 * Checks how HIDDeviceManager gathers Bluetooth keyboards from HID and from the paired devices,
 * gives them ids and announces changes. A test fills the simulated sources, calls shared() to
 * create the manager, and uses settle() to let the scan worker and the main queue take turns until
 * the results are in. The outcome is read from the device list, from the notifications that Posts
 * collects and from the console lines. A Posts object counts what comes after its own creation, so
 * its place relative to shared() or to a state change matters.
 */
#include "devicetestsupport.h"

#include "../engine/enginetestsupport.h"
#include "platform/notificationcenter.h"

#include <QSemaphore>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using DeviceTest::keyboard;
using DeviceTest::settle;
using EngineTest::Posts;

namespace {
QStringList ids(const QList<KeyboardDeviceEntry> &list)
{
    QStringList out;
    for (const KeyboardDeviceEntry &e : list)
        out.append(e.id);
    return out;
}

// Takes the device id out of each notification in the order posted. A payload without an id gives
// an empty string, which a comparison then shows.
QStringList idsOf(const Posts &posts)
{
    QStringList out;
    for (const QVariantMap &p : posts.payloads())
        out.append(p.value(u"id"_s).toString());
    return out;
}

// Paired and connected, and no test attaches a keyboard with this address as serial number, so it
// enters the list through the paired devices alone.
const Bluetooth::PairedDevice headset{u"Headset"_s, u"11:22:33:44:55:66"_s, true};
} // namespace

class HIDDeviceManagerTest : public QObject
{
    Q_OBJECT

    SimPlatform *m_sim = nullptr;

private slots:
    // A new platform for each test, so that the simulated devices and the console lines start
    // afresh.
    void init() { m_sim = &SimPlatform::install(); }
    void cleanupTestCase() { Platform::uninstall(); }

    void firstScanListsBluetoothKeyboardsThenConnectedPairedDevices()
    {
        SimHid &hid = m_sim->simHid();
        hid.addDevice(
            keyboard(u"Travel Keys"_s, u"Bluetooth"_s, {{u"SerialNumber"_s, u"aa:bb:cc:dd:ee:01"_s}}));
        // Wired, so it must stay out of the list although it is a keyboard with a serial number.
        hid.addDevice(keyboard(u"Desk Board"_s, u"USB"_s, {{u"SerialNumber"_s, u"USB123"_s}}));
        hid.addDevice({{u"Product"_s, u"No Transport"_s}});
        // The same keyboard seen twice gives one entry, the first met.
        hid.addDevice(keyboard(u"Travel Keys again"_s, u"Bluetooth Low Energy"_s,
            {{u"SerialNumber"_s, u"aa:bb:cc:dd:ee:01"_s}}));
        // Four cases, one of which gives an entry. Mouse is not connected; Headset is listed; the
        // device without a name is counted as paired but otherwise passed over; the one without an
        // address is logged as found, yet has nothing to build an id from.
        m_sim->simBluetooth().setPairedDevices(QList<Bluetooth::PairedDevice>{
            {u"Mouse"_s, u"22:33:44:55:66:77"_s, false},
            headset,
            {std::nullopt, u"33:44:55:66:77:88"_s, true},
            {u"No Address"_s, std::nullopt, true},
        });
        // The collectors stand before shared() because the authorization status is posted while
        // the manager is being created.
        NotificationCenter &center = m_sim->notificationCenter();
        Posts connected(center, kHIDDeviceConnectedNotification);
        Posts state(center, kBluetoothStateChangedNotification);
        Posts authorization(center, kBluetoothAuthorizationChangedNotification);

        HIDDeviceManager &manager = HIDDeviceManager::shared();
        QVERIFY(!manager.isBluetoothPoweredOn()); // the state arrives after creation
        settle(*m_sim);

        const QList<KeyboardDeviceEntry> expected{{u"Travel Keys"_s, u"hid_aa:bb:cc:dd:ee:01"_s, true},
            {u"Headset"_s, u"bt_11:22:33:44:55:66"_s, true}};
        // Names are compared as well as ids, so this also proves that the first of the two
        // keyboards with the same serial number won.
        QCOMPARE(manager.getConnectedDevices(), expected);
        QCOMPARE(idsOf(connected), ids(expected));
        QCOMPARE(connected.payloads().first().value(u"name"_s).toString(), u"Travel Keys"_s);
        QCOMPARE(state.payloads(), (QList<QVariantMap>{{{u"state"_s, 5}}}));
        // Posted once, at creation; the observer's re-read posts nothing of its own.
        QCOMPARE(authorization.payloads(), (QList<QVariantMap>{{{u"status"_s, 3}}}));
        // The timer serves an empty list, and this one has two entries.
        QVERIFY(!manager.hasScanTimer());

        const QStringList lines = m_sim->simConsole().lines();
        // HID devices come before paired ones. Both keyboards with the same serial number are
        // logged, since duplicates are merged afterwards: four devices are reported as found, but
        // the closing line counts two.
        const QStringList scanLines{
            u"开始扫描设备..."_s,
            u"找到已配对的蓝牙设备: 4个"_s,
            u"发现蓝牙HID设备: Travel Keys, ID: hid_aa:bb:cc:dd:ee:01"_s,
            u"发现蓝牙HID设备: Travel Keys again, ID: hid_aa:bb:cc:dd:ee:01"_s,
            u"蓝牙设备: Mouse, 连接状态: false"_s,
            u"蓝牙设备: Headset, 连接状态: true"_s,
            u"发现已连接的蓝牙设备: Headset"_s,
            u"蓝牙设备: No Address, 连接状态: true"_s,
            u"发现已连接的蓝牙设备: No Address"_s,
            u"扫描完成，找到 2 个蓝牙键盘"_s,
            u"设备列表已更新: [(name: \"Travel Keys\", id: \"hid_aa:bb:cc:dd:ee:01\", isBluetoothDevice: "
            u"true), "
            "(name: \"Headset\", id: \"bt_11:22:33:44:55:66\", isBluetoothDevice: true)]"_s,
        };
        const qsizetype start = lines.indexOf(scanLines.first());
        QVERIFY(start >= 0);
        // Compares one unbroken stretch of the log, so an extra line inside the scan fails while
        // lines before and after it do not matter.
        QCOMPARE(lines.mid(start, scanLines.size()), scanLines);

        // Same ids, other names and order: nothing changes, nothing is posted.
        m_sim->simBluetooth().setPairedDevices(
            QList<Bluetooth::PairedDevice>{{u"Renamed"_s, headset.address, true}});
        hid.addDevice(keyboard(u"Third"_s, u"USB"_s));
        // This notification starts another scan without any timer.
        center.post(kIOBluetoothDeviceConnectedNotification);
        settle(*m_sim);
        QCOMPARE(manager.getConnectedDevices(), expected);
        // Still the two from the first scan.
        QCOMPARE(connected.count(), 2);
        QVERIFY(m_sim->simConsole().lines().contains(u"设备列表未发生变化"_s));
    }

    void idRule_data()
    {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("id");
        const QVariantMap base = keyboard(u"My Keyboard"_s, u"Bluetooth"_s);
        // Copies the base keyboard and lays the given properties over it; an equal key is
        // replaced.
        auto with = [base](const QVariantMap &more) {
            QVariantMap p = base;
            p.insert(more);
            return p;
        };
        // The rows go down the order of choice: serial number, unique id, location, then product
        // and transport. The space in the serial number is kept, unlike in the last form.
        QTest::newRow("serial") << with({{u"SerialNumber"_s, u"S N"_s}, {u"UniqueID"_s, 5}}) << u"hid_S N"_s;
        QTest::newRow("empty serial still counts")
            << with({{u"SerialNumber"_s, QString()}, {u"UniqueID"_s, 5}}) << u"hid_"_s;
        // A serial number that is not text is passed over, and the unique id comes next. A
        // negative one keeps its sign.
        QTest::newRow("serial not a string")
            << with({{u"SerialNumber"_s, 7}, {u"UniqueID"_s, qint64(-9)}}) << u"hid_-9"_s;
        // One above the largest signed 64-bit value, 9223372036854775808, does not count as a
        // unique id, so the location decides.
        QTest::newRow("unique id beyond 64 bits signed")
            << with({{u"UniqueID"_s, quint64(std::numeric_limits<qint64>::max()) + 1}, {u"LocationID"_s, 12}})
            << u"hid_12"_s;
        // 2147483648 is one too many for a signed 32-bit location. What remains is product and
        // transport, joined with an underscore and with spaces turned into underscores.
        QTest::newRow("location beyond 32 bits")
            << with({{u"LocationID"_s, qint64(std::numeric_limits<qint32>::max()) + 1}})
            << u"hid_My_Keyboard_Bluetooth"_s;
        QTest::newRow("location as text")
            << with({{u"LocationID"_s, u"12"_s}}) << u"hid_My_Keyboard_Bluetooth"_s;
        // The full transport text goes into the id, so a keyboard reported as Bluetooth Low Energy
        // differs from one reported as Bluetooth.
        QTest::newRow("transport kept as reported")
            << keyboard(u"K"_s, u"Bluetooth Low Energy"_s) << u"hid_K_Bluetooth_Low_Energy"_s;
    }

    void idRule()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(QString, id);
        QCOMPARE(HIDDeviceManager::deviceId(Hid::Device{1, properties}), id);
    }

    void rescanEveryMinuteWhileTheListIsEmpty()
    {
        HIDDeviceManager &manager = HIDDeviceManager::shared();
        // The first scan finds nothing, and that is what starts the timer checked below.
        settle(*m_sim);
        QVERIFY(manager.hasScanTimer());
        auto scans = [this] { return m_sim->simConsole().lines().count(u"开始扫描设备..."_s); };
        QCOMPARE(scans(), 1);
        // Moves in five steps of 10 seconds and one of 9.9, stopping just short of the minute, so
        // an early scan would be noticed.
        DeviceTest::advance(*m_sim, 59.9, 10.0);
        QCOMPARE(scans(), 1);
        DeviceTest::advance(*m_sim, 0.1);
        QCOMPARE(scans(), 2);
        DeviceTest::advance(*m_sim, 60.0, 10.0);
        QCOMPARE(scans(), 3); // one timer, not one more per empty scan
        QVERIFY(manager.hasScanTimer());

        m_sim->simHid().addDevice(keyboard(u"K"_s, u"Bluetooth"_s));
        // The scan at the end of this minute finds the keyboard, and the list that is no longer
        // empty stops the timer.
        DeviceTest::advance(*m_sim, 60.0, 10.0);
        QCOMPARE(scans(), 4);
        QVERIFY(!manager.hasScanTimer());
        // Three more minutes without a scan confirm that the timer is really gone and not just
        // reported so.
        DeviceTest::advance(*m_sim, 180.0, 10.0);
        QCOMPARE(scans(), 4);
    }

    void emptyListAsksForAScan()
    {
        m_sim->simBluetooth().setState(Bluetooth::poweredOff); // no scan of its own
        HIDDeviceManager &manager = HIDDeviceManager::shared();
        settle(*m_sim);
        // The new state has not been handled yet when the list is requested on the next line, so
        // the list is still empty.
        m_sim->simBluetooth().setState(Bluetooth::poweredOn);
        // The call returns the empty list at once and leaves the scan to run later; it does not
        // wait for a result.
        QCOMPARE(manager.getConnectedDevices(), QList<KeyboardDeviceEntry>());
        QVERIFY(m_sim->simConsole().lines().contains(u"设备列表为空，立即扫描..."_s));
        // The power state's own scan is already under way when the asked-for one comes.
        m_sim->simQueue().runUntilIdle();
        QVERIFY(m_sim->simConsole().lines().contains(u"正在扫描中，跳过本次扫描"_s));
        settle(*m_sim);
        // A skipped scan must not leave the manager marked as scanning, or later scans would be
        // skipped too.
        QVERIFY(!manager.isActivelyScanning());
    }

    void denialDuringAScanIsNotUndoneByItsResult()
    {
        SimBluetooth &bluetooth = m_sim->simBluetooth();
        m_sim->simHid().addDevice(keyboard(u"K"_s, u"Bluetooth"_s, {{u"SerialNumber"_s, u"k1"_s}}));
        HIDDeviceManager &manager = HIDDeviceManager::shared();
        settle(*m_sim);
        QCOMPARE(ids(manager.getConnectedDevices()), QStringList{u"hid_k1"_s});

        NotificationCenter &center = m_sim->notificationCenter();
        Posts connected(center, kHIDDeviceConnectedNotification);
        Posts disconnected(center, kHIDDeviceDisconnectedNotification);
        Posts state(center, kBluetoothStateChangedNotification);
        Posts authorization(center, kBluetoothAuthorizationChangedNotification);
        // The first semaphore tells the test that the worker has reached the paired devices, the
        // second holds the worker there until the test lets it go on.
        QSemaphore entered, proceed;
        bluetooth.setPairedDevicesGate([&] {
            entered.release();
            proceed.acquire();
        });
        // Starts a scan although the keyboard is still attached, so the scan has a device to
        // report when it ends.
        center.post(kIOBluetoothDeviceDisconnectedNotification);
        // The wait is limited to five seconds, so a scan that does not start fails the test
        // instead of blocking it.
        QVERIFY(entered.tryAcquire(1, 5000)); // the scan is half-way on the worker

        bluetooth.setAuthorization(Bluetooth::denied);
        // Runs the main queue alone. settle() would wait for the worker, which is held at the gate
        // until this same thread releases it, and neither could go on.
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(ids(manager.getConnectedDevices()), QStringList());
        // Losing the permission empties the list at once and announces each device as gone,
        // without waiting for the scan.
        QCOMPARE(idsOf(disconnected), QStringList{u"hid_k1"_s});
        // For a denial the payload carries text where a power state carries a number, so an
        // observer has to allow for both.
        QCOMPARE(state.payloads(), (QList<QVariantMap>{{{u"state"_s, u"denied"_s}}}));
        QCOMPARE(authorization.payloads(), (QList<QVariantMap>{{{u"status"_s, 2}}}));

        // The gate is removed before the worker goes on, so the scan after permission returns is
        // not held up.
        bluetooth.setPairedDevicesGate({});
        proceed.release();
        settle(*m_sim);
        // The held scan had begun with permission and the keyboard attached. Its late result must
        // be dropped, or the device would reappear after the denial.
        QCOMPARE(connected.count(), 0);
        QCOMPARE(manager.getConnectedDevices(), QList<KeyboardDeviceEntry>());
        QVERIFY(m_sim->simConsole().lines().contains(u"蓝牙未授权，无法扫描设备"_s));
        QCOMPARE(m_sim->simConsole().lines().count(u"蓝牙权限被拒绝"_s), 1);

        // Access given back later: a scan follows and the keyboard is back.
        bluetooth.setAuthorization(Bluetooth::allowedAlways);
        settle(*m_sim);
        QCOMPARE(idsOf(connected), QStringList{u"hid_k1"_s});
        // One for the denial and one for the permission given back.
        QCOMPARE(authorization.count(), 2);
    }

    void powerStates()
    {
        HIDDeviceManager &manager = HIDDeviceManager::shared();
        settle(*m_sim);
        // With no devices attached the list is empty, so there is a timer for the power change to
        // stop.
        QVERIFY(manager.hasScanTimer());
        m_sim->simBluetooth().setState(Bluetooth::poweredOff);
        settle(*m_sim);
        QVERIFY(!manager.hasScanTimer());
        QVERIFY(!manager.isBluetoothPoweredOn());

        // Created after the switch to powered off, so that change is not among the payloads.
        Posts state(m_sim->notificationCenter(), kBluetoothStateChangedNotification);
        m_sim->simBluetooth().setState(Bluetooth::unauthorized);
        settle(*m_sim);
        QVERIFY(!manager.isBluetoothAuthorized());
        // One change of state gives two notifications: first the denial as text, then the state as
        // a number.
        QCOMPARE(state.payloads(), (QList<QVariantMap>{{{u"state"_s, u"denied"_s}}, {{u"state"_s, 3}}}));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("device"); // index into the attached devices, -1 for none
        // An id finds a wired keyboard too, although a scan would leave it out of the list.
        QTest::newRow("hid id") << u"hid_USB1"_s << 2;
        // The id is in upper case and the serial number in lower case, so the address is compared
        // without regard to case.
        QTest::newRow("bt id: the keyboard whose serial is the address") << u"bt_AA:BB:CC:DD:EE:02"_s << 1;
        // This is the headset's address: paired and connected, but no keyboard's serial number.
        // The first attached Bluetooth keyboard stands in for it.
        QTest::newRow("bt id, no serial matches: first Bluetooth keyboard") << u"bt_11:22:33:44:55:66"_s << 0;
        QTest::newRow("bt id, paired but not connected") << u"bt_22:33:44:55:66:77"_s << -1;
        QTest::newRow("bt id, unknown address") << u"bt_99:99:99:99:99:99"_s << -1;
        QTest::newRow("bt_ alone") << u"bt_"_s << -1;
        QTest::newRow("unknown hid id") << u"hid_nothing"_s << -1;
    }

    void lookup()
    {
        QFETCH(QString, id);
        QFETCH(int, device);
        SimHid &hid = m_sim->simHid();
        // The order of this list is what the index in the data rows refers to.
        const QList<Hid::DeviceRef> refs{
            hid.addDevice(
                keyboard(u"First"_s, u"Bluetooth"_s, {{u"SerialNumber"_s, u"aa:bb:cc:dd:ee:01"_s}})),
            hid.addDevice(
                keyboard(u"Second"_s, u"Bluetooth"_s, {{u"SerialNumber"_s, u"aa:bb:cc:dd:ee:02"_s}})),
            hid.addDevice(keyboard(u"Wired"_s, u"USB"_s, {{u"SerialNumber"_s, u"USB1"_s}})),
        };
        m_sim->simBluetooth().setPairedDevices(
            QList<Bluetooth::PairedDevice>{{u"Mouse"_s, u"22:33:44:55:66:77"_s, false}, headset});
        // Called without settle(): the main queue has not run, so no scan result is in the list
        // yet and the lookup has to work without one.
        const std::optional<Hid::DeviceRef> found = HIDDeviceManager::shared().deviceForId(id);
        QCOMPARE(found, device < 0 ? std::nullopt : std::optional<Hid::DeviceRef>(refs.at(device)));
        // A miss is logged with the id that was asked for.
        if (!found)
            QCOMPARE(m_sim->simConsole().lines().last(), u"HIDDeviceManager - 未找到匹配的设备: "_s + id);
    }

    void hidManagerFailures()
    {
        // Without a HID manager no keyboard can be listed, but the paired devices must still be
        // scanned.
        m_sim->simHid().setCanCreate(false);
        m_sim->simBluetooth().setPairedDevices(QList<Bluetooth::PairedDevice>{headset});
        {
            HIDDeviceManager &manager = HIDDeviceManager::shared();
            settle(*m_sim);
            QVERIFY(m_sim->simConsole().lines().contains(u"Failed to create HID manager"_s));
            QCOMPARE(ids(manager.getConnectedDevices()), QStringList{u"bt_11:22:33:44:55:66"_s});
        }
        // A second platform within one test, so that the next call of shared() creates a manager
        // that meets the failing open. The pointer has to follow, as the first platform is no
        // longer the current one.
        m_sim = &SimPlatform::install();
        m_sim->simHid().setOpenResult(-13);
        (void)HIDDeviceManager::shared();
        QVERIFY(m_sim->simConsole().lines().contains(u"Failed to open HID manager: -13"_s));
        // Destroys the manager here, so that what its destructor does can be checked while the
        // platform is still there.
        SharedInstances::reset();
        // The manager is closed once even though opening it failed.
        QCOMPARE(m_sim->simHid().closes(), 1);
        QCOMPARE(m_sim->simConsole().lines().last(), u"HIDDeviceManager - 已释放"_s);
    }
};

QTEST_GUILESS_MAIN(HIDDeviceManagerTest)
#include "hiddevicemanagertest.moc"
