// Keyboards from a fixture input device list, and their values through a FIFO that carries
// input_event records in place of an event node.

#include "../../devices/devicetestsupport.h"
#include "../../engine/enginetestsupport.h"

#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardservice.h"
#include "platform/linux/prochid.h"
#include "platform/linux/tapchaincodec.h"
#include "platform/notificationcenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
QString fixture() { return qEnvironmentVariable("TARNELLO_TEST_DATA") + u"/hid/devices"_s; }

// The simulated platform with the real HID backend in it.
class ProcHidPlatform : public SimPlatform
{
public:
    explicit ProcHidPlatform(const QString &inputDir)
    {
        m_hid = std::make_unique<ProcHid>(fixture(), inputDir);
    }
};
} // namespace

class ProcHidTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { Platform::uninstall(); }

    void keyboardsAndTheirProperties()
    {
        ProcHid hid(fixture(), u"/nonexistent"_s);
        QCOMPARE(hid.open(), 0);
        const auto devices = hid.copyDevices();
        QVERIFY(devices);
        QCOMPARE(devices->size(), 2); // the mouse is no keyboard
        const QVariantMap travel{{u"Product"_s, u"Travel Keys"_s}, {u"Transport"_s, u"Bluetooth"_s},
            {u"SerialNumber"_s, u"aa:bb:cc:dd:ee:01"_s}, {u"PrimaryUsagePage"_s, 1}, {u"PrimaryUsage"_s, 6}};
        QCOMPARE(devices->at(0).ref, Hid::DeviceRef(6));
        QCOMPARE(devices->at(0).properties, travel);
        // An empty Uniq gives no serial number, so the id is not the bare "hid_".
        QCOMPARE(devices->at(1).properties.value(u"Transport"_s), QVariant(u"USB"_s));
        QVERIFY(!devices->at(1).properties.contains(u"SerialNumber"_s));
        QCOMPARE(HIDDeviceManager::deviceId(devices->at(1)), u"hid_Desk_Board_USB"_s);

        ProcHid missing(u"/nonexistent/devices"_s, u"/nonexistent"_s);
        QVERIFY(missing.open() < 0);
        QVERIFY(!missing.copyDevices());
    }

    void valuesOfTheWatchedKeyboardAreAnnounced()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray node = QFile::encodeName(dir.filePath(u"event5"_s));
        QCOMPARE(mkfifo(node.constData(), 0600), 0);
        // Held open for writing by the test, so the reader never sees the end of the pipe.
        const int writer = ::open(node.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(writer >= 0);
        Platform::install(std::make_unique<ProcHidPlatform>(dir.path()));
        auto &sim = static_cast<SimPlatform &>(Platform::current());

        EngineTest::Posts states(sim.notificationCenter(), kKeyboardStateChangedNotification);
        KeyboardDeviceService &service = KeyboardDeviceService::shared();
        service.startMonitoring(u"hid_aa:bb:cc:dd:ee:01"_s);
        QVERIFY(service.isMonitoring());

        using namespace InputEventCodec;
        const std::vector<input_event> typed{
            make(EV_MSC, MSC_SCAN, 0x70004),
            key(KEY_A, 1),
            report(),
            key(KEY_A, 2),
            report(), // the kernel's repeat: no HID value
            make(EV_MSC, MSC_SCAN, 0xc00e9),
            key(KEY_VOLUMEUP, 1),
            report(), // consumer page
            make(EV_MSC, MSC_SCAN, 0x700e1),
            key(KEY_LEFTSHIFT, 1),
            report(),
            make(EV_MSC, MSC_SCAN, 0x70004),
            key(KEY_A, 0),
            report(),
        };
        const QByteArray bytes = encode(typed);
        QCOMPARE(::write(writer, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        QTRY_COMPARE(states.count(), 3);
        auto state = [](quint32 usage, bool pressed) {
            return QVariantMap{{u"keyCode"_s, usage}, {u"isPressed"_s, pressed},
                {u"deviceId"_s, u"hid_aa:bb:cc:dd:ee:01"_s}};
        };
        QCOMPARE(states.payloads(), (QList<QVariantMap>{state(4, true), state(225, true), state(4, false)}));

        service.stopMonitoring(u"hid_aa:bb:cc:dd:ee:01"_s);
        QCOMPARE(::write(writer, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        QTest::qWait(50);
        QCOMPARE(states.count(), 3);
        ::close(writer);
    }
};

QTEST_GUILESS_MAIN(ProcHidTest)
#include "prochidtest.moc"
