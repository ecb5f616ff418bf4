// The BlueZ backend, and discovery over it and the fixture input device list, against
// python3-dbusmock's bluez5 template on a private bus that this test starts and stops itself.

#include "../../devices/devicetestsupport.h"
#include "../../engine/enginetestsupport.h"

#include "platform/linux/bluezbluetooth.h"
#include "platform/linux/prochid.h"
#include "platform/notificationcenter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using EngineTest::Posts;

namespace {
const QString kBluez = u"org.bluez"_s;
const QString kMock = u"org.freedesktop.DBus.Mock"_s;
const QString kHeadsetAddress = u"11:22:33:44:55:66"_s;
// BlueZ builds a device's path from its adapter and its address with underscores for colons, so
// this has to change together with kHeadsetAddress.
const QString kHeadsetPath = u"/org/bluez/hci0/dev_11_22_33_44_55_66"_s;

// The simulated platform with both real backends in it, on the given bus.
class BluezPlatform : public SimPlatform
{
public:
    // The base constructor has already run here, so its main queue exists and can be handed to the
    // Bluetooth backend; the assignments replace the base's own backends.
    explicit BluezPlatform(const QDBusConnection &bus)
    {
        // The fixture list is found through TARNELLO_TEST_DATA, which has to be set in the
        // environment; without it the path would be just /hid/devices.
        m_hid = std::make_unique<ProcHid>(
            qEnvironmentVariable("TARNELLO_TEST_DATA") + u"/hid/devices"_s, u"/nonexistent"_s);
        m_bluetooth = std::make_unique<BluezBluetooth>(bus, *m_mainQueue);
    }
};
} // namespace

class BluezBluetoothTest : public QObject
{
    Q_OBJECT

    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
    // QDBusConnection has no default constructor, so this starts as an unconnected one and is
    // replaced in initTestCase().
    QDBusConnection m_bus{QString()};

    // Calls the mock BlueZ and blocks until it replies. An error reply is logged with its name and
    // gives false, so the QVERIFY around a call fails with the cause in the output.
    bool call(const QString &path, const QString &interface, const QString &method, const QVariantList &args)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kBluez, path, interface, method);
        message.setArguments(args);
        const QDBusMessage reply = m_bus.call(message);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning() << method << reply.errorName() << reply.errorMessage();
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    // UpdateProperties changes the mock's property and also sends the PropertiesChanged signal,
    // which is how the backend hears of it.
    bool setConnected(bool connected)
    {
        return call(kHeadsetPath, kMock, u"UpdateProperties"_s,
            {u"org.bluez.Device1"_s, QVariantMap{{u"Connected"_s, connected}}});
    }

    // Lets D-Bus traffic in, then settles the simulated queue and the scan worker, until `done`.
    template <class Done>
    bool pump(SimPlatform &sim, Done done)
    {
        // Ten seconds is the limit for the whole wait; a condition that never comes true ends in
        // false and a failed QVERIFY instead of a hang.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Settling comes after the D-Bus events, so that work those events queued is finished
            // before the condition is tested.
            DeviceTest::settle(sim);
            if (done())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // Only the error output is passed on; standard output stays readable here, since the
        // address arrives on it.
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With --nofork the process started here is the daemon itself, so terminating it later
        // stops the bus.
        m_daemon.start(
            u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
        QVERIFY2(m_daemon.waitForStarted(5000), qPrintable(m_daemon.errorString()));
        // Waits for a complete line, since a first chunk of output could hold only part of the
        // address.
        while (!m_daemon.canReadLine())
            QVERIFY2(m_daemon.waitForReadyRead(10000), "dbus-daemon printed no address");
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_bus = QDBusConnection::connectToBus(m_address, u"bluezbluetoothtest"_s);
        QVERIFY(m_bus.isConnected());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The bluez5 template serves on the system bus; this variable makes the private bus play
        // that part.
        env.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, m_address);
        m_mock.setProcessEnvironment(env);
        m_mock.setStandardOutputFile(QProcess::nullDevice());
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own interpreter: the python3 first on PATH may lack the dbus module.
        m_mock.start(u"/usr/bin/python3"_s, {u"-m"_s, u"dbusmock"_s, u"--template"_s, u"bluez5"_s});
        QVERIFY(m_mock.waitForStarted(5000));
        QElapsedTimer waited;
        waited.start();
        while (!m_bus.interface()->isServiceRegistered(kBluez)) {
            // A started process does not own its bus name yet, so the name is polled for, and the
            // wait ends early if the mock exits.
            QVERIFY2(waited.elapsed() < 15000 && m_mock.state() == QProcess::Running, "no mock BlueZ");
            QTest::qWait(20);
        }
        // The order matters: a device needs its adapter, and pairing needs the device.
        QVERIFY(call(u"/"_s, u"org.bluez.Mock"_s, u"AddAdapter"_s, {u"hci0"_s, u"host"_s}));
        QVERIFY(
            call(u"/"_s, u"org.bluez.Mock"_s, u"AddDevice"_s, {u"hci0"_s, kHeadsetAddress, u"Headset"_s}));
        QVERIFY(call(u"/"_s, u"org.bluez.Mock"_s, u"PairDevice"_s, {u"hci0"_s, kHeadsetAddress, 0x240404}));
        // Paired and known, never connected: not listed.
        QVERIFY(call(
            u"/"_s, u"org.bluez.Mock"_s, u"AddDevice"_s, {u"hci0"_s, u"22:33:44:55:66:77"_s, u"Speaker"_s}));
        QVERIFY(call(
            u"/"_s, u"org.bluez.Mock"_s, u"PairDevice"_s, {u"hci0"_s, u"22:33:44:55:66:77"_s, 0x240414}));
        QVERIFY(setConnected(true));
    }

    void cleanupTestCase()
    {
        // The platform goes first because its Bluetooth backend uses the connection closed next.
        Platform::uninstall();
        QDBusConnection::disconnectFromBus(u"bluezbluetoothtest"_s);
        // The mock is stopped before the bus it is connected to; a process that ignores the
        // request for five seconds is killed.
        for (QProcess *process : {&m_mock, &m_daemon}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    void discoveryListsTheBluetoothKeyboardAndTheConnectedHeadset()
    {
        Platform::install(std::make_unique<BluezPlatform>(m_bus));
        // The cast holds because the platform just installed is a BluezPlatform, which derives
        // from SimPlatform.
        auto &sim = static_cast<SimPlatform &>(Platform::current());
        NotificationCenter &center = sim.notificationCenter();
        // The recorders are in place before the manager is used here, so that its first
        // announcements are counted.
        Posts connected(center, kHIDDeviceConnectedNotification);
        Posts disconnected(center, kHIDDeviceDisconnectedNotification);
        Posts state(center, kBluetoothStateChangedNotification);

        HIDDeviceManager &manager = HIDDeviceManager::shared();
        QVERIFY(pump(sim, [&] { return connected.count() >= 2; }));
        // The keyboard comes from the fixture list with a hid_ id, the headset from BlueZ with a
        // bt_ id. The comparison also fixes their order.
        const QList<KeyboardDeviceEntry> expected{{u"Travel Keys"_s, u"hid_aa:bb:cc:dd:ee:01"_s, true},
            {u"Headset"_s, u"bt_11:22:33:44:55:66"_s, true}};
        QCOMPARE(manager.getConnectedDevices(), expected);
        QCOMPARE(connected.payloads(),
            (QList<QVariantMap>{{{u"name"_s, u"Travel Keys"_s}, {u"id"_s, expected[0].id}},
                {{u"name"_s, u"Headset"_s}, {u"id"_s, expected[1].id}}}));
        QCOMPARE(state.payloads(), (QList<QVariantMap>{{{u"state"_s, 5}}})); // one initial state
        // Two paired devices are found although one is listed: the speaker counts as paired but is
        // not connected.
        QVERIFY(sim.simConsole().lines().contains(u"找到已配对的蓝牙设备: 2个"_s));

        // The headset goes: BlueZ's notice leads to a scan that announces it.
        QVERIFY(setConnected(false));
        QVERIFY(pump(sim, [&] { return disconnected.count() >= 1; }));
        QCOMPARE(disconnected.payloads(),
            (QList<QVariantMap>{{{u"name"_s, u"Headset"_s}, {u"id"_s, expected[1].id}}}));
        QVERIFY(sim.simConsole().lines().contains(u"检测到蓝牙设备断开"_s));

        // The adapter powered off, then on again.
        QVERIFY(call(u"/org/bluez/hci0"_s, kMock, u"UpdateProperties"_s,
            {u"org.bluez.Adapter1"_s, QVariantMap{{u"Powered"_s, false}}}));
        QVERIFY(pump(sim, [&] { return state.count() >= 2; }));
        // The state was 5 with the adapter on and becomes 4 when it is powered off.
        QCOMPARE(state.payloads().last(), (QVariantMap{{u"state"_s, 4}}));
        QVERIFY(!manager.isBluetoothPoweredOn());
        QVERIFY(call(u"/org/bluez/hci0"_s, kMock, u"UpdateProperties"_s,
            {u"org.bluez.Adapter1"_s, QVariantMap{{u"Powered"_s, true}}}));
        QVERIFY(setConnected(true));
        // Two connections were announced at the start, so the third is the headset coming back.
        QVERIFY(pump(sim, [&] { return connected.count() >= 3; }));
        QCOMPARE(connected.payloads().last().value(u"id"_s), QVariant(expected[1].id));
    }

    void noBlueZ()
    {
        // No bus to reach BlueZ on: no paired devices and an unknown state, reported once.
        SimPlatform &sim = SimPlatform::install();
        // No connection was ever opened under this name, so the object is a disconnected one.
        BluezBluetooth bluetooth(QDBusConnection(u"nothing"_s), sim.simQueue());
        QVERIFY(!bluetooth.pairedDevices());
        QList<int> states;
        bluetooth.setStateHandler([&](int s) { states.append(s); });
        // The state is collected whether it comes at once or through the queue, and a second
        // report would make the list too long.
        sim.simQueue().runUntilIdle();
        QCOMPARE(states, QList<int>{Bluetooth::unknown});
    }
};

QTEST_GUILESS_MAIN(BluezBluetoothTest)
#include "bluezbluetoothtest.moc"
