/*
 * Drives the keyboard watch on a simulated platform, where HID devices come and go, time moves
 * only as a test advances it, and notices and console lines can be read back. A test stores an id
 * or calls startMonitoring(), then checks three things together: the watched id, the device's
 * input callback, and the notices in order. An id can be held while no device is attached, so
 * monitoringDeviceID() and isMonitoring() are tested apart. A stored id has to be written before
 * the first call to KeyboardDeviceService::shared(), because that call sets the start-up look-up
 * going.
 */
#include "devicetestsupport.h"

#include "../engine/enginetestsupport.h"
#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardservice.h"
#include "devices/keyboardviewmodel.h"
#include "engine/keyrecorder.h"
#include "engine/shortcutservice.h"
#include "platform/notificationcenter.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using DeviceTest::advance;
using DeviceTest::keyboard;
using DeviceTest::settle;
using EngineTest::Posts;

namespace {
// The tests expect the id to be "hid_" plus this serial: withSerial(u"k1") is later watched as
// "hid_k1". Adding a device with the same serial again therefore yields the same id.
QVariantMap withSerial(const QString &serial)
{
    return keyboard(u"Keys "_s + serial, u"Bluetooth"_s, {{u"SerialNumber"_s, serial}});
}

// The watch's notifications in the order posted, as "name id".
class Traffic
{
public:
    // The handlers capture this, so the object must stay where it was built, and the centre must
    // outlive it. The same pointer serves as the observer key that the destructor removes by.
    explicit Traffic(NotificationCenter &center)
        : m_center(center)
    {
        for (const QString &name : {kKeyboardMonitoringStartedNotification,
                 kKeyboardMonitoringStoppedNotification, kKeyboardDeviceDisconnectedNotification}) {
            center.addObserver(
                name,
                [this, name](const QVariantMap &info) {
                    // A missing id gives an empty string, so such a post would read as the name
                    // and a trailing space and fail the comparison.
                    m_posts.append(name + u' ' + info.value(u"deviceId"_s).toString());
                },
                this);
        }
    }
    ~Traffic() { m_center.removeObservers(this); }
    // Empties the list as it returns it, so each check covers only the posts since the previous
    // one.
    QStringList take() { return std::exchange(m_posts, {}); }

private:
    NotificationCenter &m_center;
    QStringList m_posts;
};
} // namespace

class KeyboardDeviceServiceTest : public QObject
{
    Q_OBJECT

    SimPlatform *m_sim = nullptr;

private slots:
    void init() { m_sim = &SimPlatform::install(); }
    void cleanupTestCase() { Platform::uninstall(); }

    void storedKeyboardWatchedAfterStartRetryAndReconnect()
    {
        m_sim->simDefaults().setObject(kSelectedKeyboardDeviceIdDefaultsKey, u"hid_k1"_s);
        Traffic traffic(m_sim->notificationCenter());
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        // Building the watch must bring KeyboardService into being as well, so that it is there to
        // hear the first start notice. Nothing earlier in this test may touch KeyboardService, or
        // the check would prove nothing.
        QVERIFY(SharedInstances::exists<KeyboardService>());
        settle(*m_sim);
        QVERIFY(!service.monitoringDeviceID());

        // 1.0 s: not there; a rescan, and the one retry at 2.0 s finds nothing either.
        advance(*m_sim, 1.0);
        // The pending state: the id is already held, but no device is attached and no start has
        // been announced.
        QCOMPARE(service.monitoringDeviceID(), u"hid_k1"_s);
        QVERIFY(!service.isMonitoring());
        advance(*m_sim, 1.0);
        QVERIFY(m_sim->simConsole().lines().contains(u"KeyboardDeviceService - 刷新后仍无法获取设备"_s));
        QCOMPARE(traffic.take(), QStringList());

        // It connects later: the scan announces it and the watch attaches half a second on.
        const Hid::DeviceRef k1 = m_sim->simHid().addDevice(withSerial(u"k1"_s));
        // Adding the device does not announce it; the scan does that.
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
        // 0.4 s and then 0.1 s bracket the half-second delay, so attaching too early fails as
        // surely as attaching too late.
        advance(*m_sim, 0.4);
        QVERIFY(!service.isMonitoring());
        advance(*m_sim, 0.1);
        QVERIFY(service.isMonitoring());
        QVERIFY(m_sim->simHid().hasCallback(k1));
        QCOMPARE(traffic.take(), QStringList{u"KeyboardMonitoringStarted hid_k1"_s});
        // Starting the watch also hands the id to the shortcut service and the key recorder.
        QVERIFY(ShortcutService::shared().isMonitoring());
        QCOMPARE(ShortcutService::shared().activeBluetoothDeviceId(), u"hid_k1"_s);
        QCOMPARE(KeyRecorder::shared().bluetoothDeviceId(), u"hid_k1"_s);

        // Gone: stopped and announced; back again: watched again.
        m_sim->simHid().removeDevice(k1);
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
        // The order counts: the stop comes before the disconnect notice.
        QCOMPARE(traffic.take(),
            (QStringList{u"KeyboardMonitoringStopped hid_k1"_s, u"KeyboardDeviceDisconnected hid_k1"_s}));
        QVERIFY(!service.monitoringDeviceID());
        QVERIFY(!ShortcutService::shared().isMonitoring());
        m_sim->simHid().addDevice(withSerial(u"k1"_s));
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
        advance(*m_sim, 0.5);
        QCOMPARE(traffic.take(), QStringList{u"KeyboardMonitoringStarted hid_k1"_s});
    }

    void switchingKeyboardsStopsTheOldOneFirstAndDropsItsRetry()
    {
        SimHid &hid = m_sim->simHid();
        const Hid::DeviceRef b = hid.addDevice(withSerial(u"b"_s));
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        Traffic traffic(m_sim->notificationCenter());
        service.startMonitoring(u"hid_a"_s); // not there: pending, retry due at 1.0 s
        advance(*m_sim, 0.5);
        service.startMonitoring(u"hid_b"_s);
        // The pending keyboard gets a stop notice although no start was ever posted for it. "b" is
        // already connected, so its watch starts within the call, without waiting on the clock.
        QCOMPARE(traffic.take(),
            (QStringList{u"KeyboardMonitoringStopped hid_a"_s, u"KeyboardMonitoringStarted hid_b"_s}));

        // A's keyboard turns up before its retry runs: the retry must not take it.
        const Hid::DeviceRef a = hid.addDevice(withSerial(u"a"_s));
        // Brings the time to 1.5 s, past the point at 1.0 s where the dropped retry would have
        // run.
        advance(*m_sim, 1.0);
        QVERIFY(!hid.hasCallback(a));
        QVERIFY(hid.hasCallback(b));
        QCOMPARE(service.monitoringDeviceID(), u"hid_b"_s);
        QCOMPARE(traffic.take(), QStringList());

        // A switch between two watched keyboards moves the callback over.
        service.startMonitoring(u"hid_a"_s);
        QCOMPARE(traffic.take(),
            (QStringList{u"KeyboardMonitoringStopped hid_b"_s, u"KeyboardMonitoringStarted hid_a"_s}));
        QVERIFY(hid.hasCallback(a));
        QVERIFY(!hid.hasCallback(b));
    }

    // The stored keyboard is off at launch, so its watch stays pending; the first device list
    // forgets its id; then the user picks another keyboard. The pending id is then held by the
    // watch alone, and stopping it on the way to the new one must still announce it whole.
    void pickingAnotherKeyboardStopsTheForgottenPendingOne()
    {
        // Text of its own, as read from the store file: a literal's text is never freed, and the
        // test keeps no copy that would keep it alive.
        m_sim->simDefaults().setObject(kSelectedKeyboardDeviceIdDefaultsKey, QString::fromLatin1("hid_k1"));
        m_sim->simHid().addDevice(withSerial(u"other"_s));
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
        auto model = std::make_unique<KeyboardViewModel>();
        advance(*m_sim, 10.1);
        QVERIFY(!m_sim->simDefaults().contains(kSelectedKeyboardDeviceIdDefaultsKey));
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        // The stored id is gone, yet the pending watch keeps its own.
        QCOMPARE(service.monitoringDeviceID(), u"hid_k1"_s);
        QVERIFY(!service.isMonitoring());

        // Created only now, so that the list holds just what the selection causes.
        Traffic traffic(m_sim->notificationCenter());
        model->selectDevice(u"hid_other"_s);
        QCOMPARE(traffic.take(),
            (QStringList{u"KeyboardMonitoringStopped hid_k1"_s, u"KeyboardMonitoringStarted hid_other"_s}));
        QCOMPARE(service.monitoringDeviceID(), u"hid_other"_s);
        // Both the notice and this line must spell the id in full, which fails if the stop clears
        // the string while still reading from it.
        QVERIFY(m_sim->simConsole().lines().contains(u"KeyboardDeviceService - 停止监控设备: hid_k1"_s));
    }

    void startingTheWatchedKeyboardAgainOnlyHandsTheIdOn()
    {
        m_sim->simHid().addDevice(withSerial(u"k"_s));
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        service.startMonitoring(u"hid_k"_s);
        // Stopped by hand so that the check at the end can only pass if the second start hands the
        // id on again.
        ShortcutService::shared().stopMonitoring();
        // An unchanged count shows that the callback was not registered a second time, which
        // hasCallback() could not tell.
        const int registrations = m_sim->simHid().registrations();
        Traffic traffic(m_sim->notificationCenter());
        service.startMonitoring(u"hid_k"_s);
        QCOMPARE(m_sim->simHid().registrations(), registrations);
        QCOMPARE(traffic.take(), QStringList());
        QVERIFY(ShortcutService::shared().isMonitoring());
        QVERIFY(m_sim->simConsole().lines().contains(u"KeyboardDeviceService - 已经在监控设备: hid_k"_s));
    }

    void stopRemovesTheCallbackEvenWhenTheLookupFails()
    {
        SimHid &hid = m_sim->simHid();
        const Hid::DeviceRef k = hid.addDevice(withSerial(u"k"_s));
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        service.startMonitoring(u"hid_k"_s);
        // Set after the start, which needs a working lookup. From here on the stop has to manage
        // with what the watch already holds.
        hid.setGivesNoSet(true);
        // An id that is not being watched leaves the current watch alone and only logs a line.
        service.stopMonitoring(u"hid_other"_s);
        QVERIFY(hid.hasCallback(k));
        QCOMPARE(m_sim->simConsole().lines().last(), u"KeyboardDeviceService - 未监控设备: hid_other"_s);
        service.stopMonitoring(u"hid_k"_s);
        QVERIFY(!hid.hasCallback(k));
        QVERIFY(!service.monitoringDeviceID());
    }

    // Only level 1 counts as pressed; level 2 is announced as a release. For the consumer page
    // nothing is announced, so its "pressed" value is never compared.
    void keyValues_data()
    {
        QTest::addColumn<quint32>("page");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("down") << 7u << qint64(1) << true << true;
        QTest::newRow("up") << 7u << qint64(0) << true << false;
        QTest::newRow("level 2") << 7u << qint64(2) << true << false;
        QTest::newRow("consumer page") << 12u << qint64(1) << false << false;
    }

    void keyValues()
    {
        QFETCH(quint32, page);
        QFETCH(qint64, level);
        QFETCH(bool, announced);
        QFETCH(bool, pressed);
        const Hid::DeviceRef k = m_sim->simHid().addDevice(withSerial(u"k"_s));
        KeyboardDeviceService::shared().startMonitoring(u"hid_k"_s);
        Posts states(m_sim->notificationCenter(), kKeyboardStateChangedNotification);
        // Must succeed in every row, so that a count of 0 for page 12 comes from the service's
        // choice and not from a value that was never delivered.
        QVERIFY(m_sim->simHid().sendValue(k, page, 4, level));
        QCOMPARE(states.count(), announced ? 1 : 0);
        if (announced) {
            const QVariantMap expected{
                {u"keyCode"_s, quint32(4)}, {u"isPressed"_s, pressed}, {u"deviceId"_s, u"hid_k"_s}};
            QCOMPARE(states.payloads().first(), expected);
            // Checked separately because QVariant compares numbers across types: an int 4 would
            // equal quint32(4) in the map above.
            QCOMPARE(states.payloads().first().value(u"keyCode"_s).typeId(), QMetaType::UInt);
        }
    }

    void connectionNoticeForAnotherKeyboardChangesNothing()
    {
        m_sim->simDefaults().setObject(kSelectedKeyboardDeviceIdDefaultsKey, u"hid_mine"_s);
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        m_sim->notificationCenter().post(
            kHIDDeviceConnectedNotification, {{u"id"_s, u"hid_other"_s}, {u"name"_s, u"x"_s}});
        // An id that is a number instead of a string must be ignored too.
        m_sim->notificationCenter().post(kHIDDeviceConnectedNotification, {{u"id"_s, 5}});
        const qsizetype lines = m_sim->simConsole().lines().size();
        // Long enough for the half-second attach delay to pass, but short of the 1.0 s start-up
        // look-up, which would set the id to "hid_mine" and spoil the check.
        advance(*m_sim, 0.9);
        QVERIFY(!service.monitoringDeviceID());
        QCOMPARE(m_sim->simConsole().lines().size(), lines);
    }
};

QTEST_GUILESS_MAIN(KeyboardDeviceServiceTest)
#include "keyboarddeviceservicetest.moc"
