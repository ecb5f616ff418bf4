/*
 * Checks that keyboards are picked out of the kernel's input device list, and that trust follows
 * from which device nodes are present. The parser is fed from two sources: a fixture list with
 * seven devices, and single blocks built in memory with a few fields varied per row. The parsed
 * devices are then asked whether they are keyboards and whether they are the program's own. The
 * trust test uses the same fixture list but looks for nodes in a temporary folder filled anew for
 * each row, so it needs no real device.
 */
#include "platform/linux/inputdevices.h"
#include "platform/linux/inputtrust.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixturePath()
{
    const QString data
        = qEnvironmentVariable("TARNELLO_TEST_DATA", QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data"));
    return data + QStringLiteral("/input/devices");
}

// QVERIFY cannot be used in a function that returns a value, so a failed open ends the whole run
// through qFatal.
QByteArray fixture()
{
    QFile file(fixturePath());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// One device block with a full keyboard's letters unless told otherwise.
QByteArray block(const QByteArray &name, const QByteArray &handlers = "kbd event4",
    const QByteArray &ev = "120013", const QByteArray &key = "fffffffffffffffe",
    const QByteArray &ids = "Bus=0003 Vendor=046d Product=c31c Version=0110")
{
    // The blank line at the end closes the block. The rightmost bit of KEY is key code 0, so
    // fffffffffffffffe sets codes 1 to 63 and leaves out code 0.
    return "I: " + ids + "\nN: Name=\"" + name + "\"\nP: Phys=usb-1/input0\nH: Handlers=" + handlers
        + "\nB: EV=" + ev + "\nB: KEY=" + key + "\n\n";
}

// QVERIFY leaves the function it stands in with a bare return, so this helper has to return void.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class InputDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesTheKernelsList();
    void tellsKeyboardsApart_data();
    void tellsKeyboardsApart();
    void trust_data();
    void trust();
};

void InputDevicesTest::parsesTheKernelsList()
{
    const QList<InputDeviceInfo> devices = InputDevices::parse(fixture());
    QCOMPARE(devices.size(), 7);
    const InputDeviceInfo &magic = devices.at(5);
    QCOMPARE(magic.name, QStringLiteral("Magic Keyboard"));
    QCOMPARE(magic.bus, quint16(0x0005));
    QCOMPARE(magic.vendor, quint16(0x05ac));
    QCOMPARE(magic.product, quint16(0x0267));
    QCOMPARE(magic.uniq, QStringLiteral("a4:83:e7:65:43:21"));
    QCOMPARE(magic.eventNode, 7);
    QCOMPARE(devices.at(1).eventNode, 1);
    // The last block ends without a blank line.
    QCOMPARE(devices.last().sysfs, QStringLiteral("/devices/virtual/input/input9"));
    // The mouse's buttons sit in the fifth word of its key bitmap.
    QVERIFY(devices.at(3).hasKey(0x110)); // BTN_LEFT
    // The kernel prints the highest word first, so words count from the right: 0x110 is 272 = 4 *
    // 64 + 16, bit 16 of the fifth. Code 30 is a letter in the first word, which a mouse must not
    // report.
    QVERIFY(!devices.at(3).hasKey(30));

    // The laptop's keyboard and the Bluetooth one; not the power button, the lid, the mouse,
    // the receiver's media keys or our own virtual keyboard.
    QCOMPARE(InputDevices::keyboardNodes(fixture()), QList<int>({3, 7}));
    QCOMPARE(InputDevices::readKeyboardNodes(fixturePath()), QList<int>({3, 7}));
    // A list that cannot be opened gives no keyboards rather than a failure.
    QCOMPARE(InputDevices::readKeyboardNodes(QStringLiteral("/nonexistent/devices")), QList<int>());
}

void InputDevicesTest::tellsKeyboardsApart_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<bool>("own");

    QTest::newRow("keyboard") << block("USB Keyboard") << true << false;
    // The fifth digit from the right is e instead of f, which clears bit 16, the code of Q. One
    // missing letter is enough to be no keyboard.
    QTest::newRow("one letter missing")
        << block("Macro Pad", "kbd event4", "120013", "fffffffffffefffe") << false << false;
    QTest::newRow("no key events") << block("Odd", "kbd event4", "1") << false << false;
    QTest::newRow("no event node") << block("Old", "kbd") << false << false;
    QTest::newRow("our name") << block("Tarnello virtual keyboard") << true << true;
    QTest::newRow("our ids under another name") << block(
        "Renamed", "kbd event4", "3", "fffffffffffffffe", "Bus=0006 Vendor=7461 Product=726e Version=0000")
                                                << true << true;
    QTest::newRow("another virtual keyboard") << block("keyd virtual keyboard", "kbd event4", "3",
        "fffffffffffffffe", "Bus=0006 Vendor=0fac Product=0ade Version=0001")
                                              << true << false;
    QTest::newRow("event node among others") << block("Keyboard", "sysrq kbd leds event12 ") << true << false;
}

void InputDevicesTest::tellsKeyboardsApart()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, keyboard);
    QFETCH(bool, own);
    const QList<InputDeviceInfo> devices = InputDevices::parse(text);
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.first().isKeyboard(), keyboard);
    QCOMPARE(InputDevices::isOwnKeyboard(devices.first()), own);
    // Our own virtual keyboard answers true to both questions above. It is dropped only when the
    // nodes are collected, so that case expects 0 here.
    QCOMPARE(InputDevices::keyboardNodes(text).size(), keyboard && !own ? 1 : 0);
}

void InputDevicesTest::trust_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<bool>("uinput");
    QTest::addColumn<bool>("trusted");

    // Nodes that exist are readable here; a missing node stands for one we may not read.
    QTest::newRow("keyboard and uinput") << QStringList{QStringLiteral("event7")} << true << true;
    // The row above is trusted with event7 alone, so one of the two keyboard nodes is enough. Here
    // both exist and the answer is still no, because uinput is needed as well.
    QTest::newRow("no uinput") << QStringList{QStringLiteral("event3"), QStringLiteral("event7")} << false
                               << false;
    QTest::newRow("no keyboard node") << QStringList() << true << false;
    QTest::newRow("only the mouse and our own keyboard")
        << QStringList{QStringLiteral("event5"), QStringLiteral("event9")} << true << false;
}

void InputDevicesTest::trust()
{
    QFETCH(QStringList, nodes);
    QFETCH(bool, uinput);
    QFETCH(bool, trusted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("input"));
    QVERIFY(QDir().mkpath(input));
    for (const QString &node : nodes)
        touch(input + u'/' + node);
    const QString uinputPath = dir.filePath(QStringLiteral("uinput"));
    if (uinput)
        touch(uinputPath);
    InputTrust trust(fixturePath(), input, uinputPath);
    // The argument must not change the answer: the files alone decide it.
    QCOMPARE(trust.isTrusted(false), trusted);
    QCOMPARE(trust.isTrusted(true), trusted);
}

QTEST_APPLESS_MAIN(InputDevicesTest)
#include "inputdevicestest.moc"
