/*
 * Tests the path from a key code with modifier flags to the Linux input events that a virtual
 * keyboard writes. The first step, keyPostFor, is checked on its own against a table of expected
 * keys and modifiers. Its result is then passed to UinputKeyboard::post, with a pipe in place of
 * the device so that the bytes can be read back, decoded and compared as short text. The last two
 * tests cover a device path that cannot be opened and, where /dev/uinput is writable, a real
 * device that must not be listed among the keyboards to read.
 */
#include "platform/linux/uinputkeyboard.h"
#include "platform/linux/inputdevices.h"
#include "platform/linux/tapchaincodec.h"
#include "platform/sim/simplatform.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Lets QTest keep a KeyPost in a table column, which stores its values as QVariant.
Q_DECLARE_METATYPE(KeyPost)

namespace {

constexpr quint64 kCommand = KeyEvent::kFlagCommand;
constexpr quint64 kShift = KeyEvent::kFlagShift;
constexpr quint64 kControl = KeyEvent::kFlagControl;
constexpr quint64 kOption = KeyEvent::kFlagOption;
constexpr quint64 kCapsLock = 0x10000;

KeyPost keys(quint16 key, std::vector<quint16> modifiers = {})
{
    return KeyPost{KeyPost::Kind::keys, key, std::move(modifiers)};
}

// A batch as text: "+29 +19 -19 |" is Ctrl and R down, R up, then the report.
QString describe(const std::vector<input_event> &events)
{
    QStringList parts;
    for (const input_event &e : events) {
        // An event of another type becomes "?", so a stray one fails the comparison instead of
        // vanishing. Any non-zero key value prints as "+", so a press (1) and a kernel autorepeat
        // (2) look alike here.
        if (e.type == EV_SYN && e.code == SYN_REPORT)
            parts.append(QStringLiteral("|"));
        else if (e.type == EV_KEY)
            parts.append((e.value ? u'+' : u'-') + QString::number(e.code));
        else
            parts.append(QStringLiteral("?"));
    }
    return parts.join(u' ');
}

// Arguments for one post call: flags goes through keyPostFor to choose the keys, while held goes
// straight to post and names the modifiers already down elsewhere.
struct Post
{
    KeyEvent::Type type;
    quint16 virtualKey;
    quint64 flags;
    quint64 held;
};

} // namespace
Q_DECLARE_METATYPE(QList<Post>)

class UinputKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a slot with its _data slot by name and runs it once per row, so the two must be
    // renamed together.
    void gestures_data();
    void gestures();
    void oneWritePerKeyEvent_data();
    void oneWritePerKeyEvent();
    void missingUinputIsReportedOnce();
    void realDeviceIsNotAKeyboardWeRead();
};

void UinputKeyboardTest::gestures_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<quint64>("flags");
    QTest::addColumn<KeyPost>("expected");

    QTest::newRow("show desktop") << 103 << quint64(0) << keys(KEY_D, {KEY_LEFTMETA});
    QTest::newRow("launchpad") << 118 << quint64(0) << keys(KEY_LEFTMETA);
    QTest::newRow("mission control") << 99 << quint64(0) << keys(KEY_LEFTMETA);
    QTest::newRow("lock") << 12 << (kCommand | kControl) << KeyPost{KeyPost::Kind::lockScreen, 0, {}};
    // The extra Caps Lock flag must not stop the combination from matching.
    QTest::newRow("lock, caps lock on")
        << 12 << (kCommand | kControl | kCapsLock) << KeyPost{KeyPost::Kind::lockScreen, 0, {}};
    QTest::newRow("screenshot") << 19 << (kCommand | kShift) << keys(KEY_SYSRQ);
    QTest::newRow("screen recording")
        << 21 << (kCommand | kShift) << keys(KEY_R, {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT});
    QTest::newRow("brightness up") << 144 << quint64(0) << keys(KEY_BRIGHTNESSUP);
    QTest::newRow("brightness down") << 145 << quint64(0) << keys(KEY_BRIGHTNESSDOWN);
    // Not quite a gesture: the key goes out as itself.
    QTest::newRow("Command-Q") << 12 << kCommand << keys(KEY_Q, {KEY_LEFTMETA});
    QTest::newRow("Shift-2") << 19 << kShift << keys(KEY_2, {KEY_LEFTSHIFT});
    // The same key without flags is "show desktop" above; adding Command turns it back into plain
    // F11 with Meta.
    QTest::newRow("Command-F11") << 103 << kCommand << keys(KEY_F11, {KEY_LEFTMETA});
    QTest::newRow("every modifier") << 0 << (kCommand | kShift | kControl | kOption)
                                    << keys(KEY_A, {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT, KEY_LEFTMETA});
    // A code with no mapping yields a default-constructed KeyPost.
    QTest::newRow("no such key") << 52 << quint64(0) << KeyPost{};
}

void UinputKeyboardTest::gestures()
{
    QFETCH(int, virtualKey);
    QFETCH(quint64, flags);
    QFETCH(KeyPost, expected);
    const KeyPost post = keyPostFor(quint16(virtualKey), flags);
    QCOMPARE(int(post.kind), int(expected.kind));
    QCOMPARE(post.key, expected.key);
    // Order counts in this comparison: Ctrl, Shift, Alt, Meta, however the flags were combined.
    QCOMPARE(QList<quint16>(post.modifiers.begin(), post.modifiers.end()),
        QList<quint16>(expected.modifiers.begin(), expected.modifiers.end()));
}

// In the batches 29 is Ctrl, 42 Shift, 56 Alt, 125 Meta, 19 R and 32 D. Modifiers go down before
// the key and come up after it in reverse order.
void UinputKeyboardTest::oneWritePerKeyEvent_data()
{
    QTest::addColumn<QList<Post>>("posts");
    QTest::addColumn<QStringList>("batches");

    using T = KeyEvent::Type;
    QTest::newRow("screen recording")
        << QList<Post>{{T::keyDown, 21, kCommand | kShift, 0}, {T::keyUp, 21, kCommand | kShift, 0}}
        << QStringList{QStringLiteral("+29 +42 +56 +19 |"), QStringLiteral("-19 -56 -42 -29 |")};
    // Shift is held on a real keyboard: it is neither pressed again nor let go under the user.
    QTest::newRow("modifier held in the session")
        << QList<Post>{{T::keyDown, 21, kCommand | kShift, kShift}, {T::keyUp, 21, kCommand | kShift, kShift}}
        << QStringList{QStringLiteral("+29 +56 +19 |"), QStringLiteral("-19 -56 -29 |")};
    // Meta is already down at the second key-down, so only +32 is sent again; the single key-up
    // then releases both.
    QTest::newRow("repeated key-down")
        << QList<Post>{{T::keyDown, 103, 0, 0}, {T::keyDown, 103, 0, 0}, {T::keyUp, 103, 0, 0}}
        << QStringList{QStringLiteral("+125 +32 |"), QStringLiteral("+32 |"), QStringLiteral("-32 -125 |")};
    // No key-down came first, so no modifier was pressed and none is released, although the flags
    // carry Command.
    QTest::newRow("key-up alone") << QList<Post>{{T::keyUp, 8, kCommand, 0}}
                                  << QStringList{QStringLiteral("-46 |")};
    QTest::newRow("overview") << QList<Post>{{T::keyDown, 118, 0, 0}, {T::keyUp, 118, 0, 0}}
                              << QStringList{QStringLiteral("+125 |"), QStringLiteral("-125 |")};
}

void UinputKeyboardTest::oneWritePerKeyEvent()
{
    QFETCH(QList<Post>, posts);
    QFETCH(QStringList, batches);
    int fds[2];
    // The write end stays open in this process, so a blocking read would hang if post wrote
    // nothing. With O_NONBLOCK it returns -1 and the check on n fails instead.
    QCOMPARE(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    SimConsole console;
    UinputKeyboard keyboard(console, fds[1]);
    QStringList written;
    for (const Post &p : posts) {
        keyboard.post(p.type, p.virtualKey, keyPostFor(p.virtualKey, p.flags), p.held);
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        QVERIFY(n > 0);
        std::vector<input_event> events;
        // Decoding must consume every byte read, which rules out a truncated event at the end of a
        // batch.
        QCOMPARE(InputEventCodec::decode({buffer, std::size_t(n)}, events), std::size_t(n));
        written.append(describe(events));
    }
    QCOMPARE(written, batches);
    // A pipe does not keep write boundaries, so the read above cannot tell one write from two; the
    // counter can.
    QCOMPARE(keyboard.writes(), quint64(posts.size()));
    QVERIFY(console.lines().isEmpty());
    close(fds[0]);
    close(fds[1]);
}

void UinputKeyboardTest::missingUinputIsReportedOnce()
{
    SimConsole console;
    console.setKeyLogging(false);
    UinputKeyboard keyboard(console, QStringLiteral("/nonexistent/uinput"));
    keyboard.post(KeyEvent::Type::keyDown, 103, keyPostFor(103, 0), 0);
    keyboard.post(KeyEvent::Type::keyUp, 103, keyPostFor(103, 0), 0);
    // Two failed posts leave one line, which names the path but, with key logging off, not the key
    // code.
    QCOMPARE(console.lines().size(), 1);
    QVERIFY(console.lines().first().contains(QStringLiteral("/nonexistent/uinput")));
    QVERIFY(!console.lines().first().contains(QStringLiteral("103")));
    QCOMPARE(keyboard.writes(), quint64(0));
    QVERIFY(keyboard.devnode().isEmpty());
}

void UinputKeyboardTest::realDeviceIsNotAKeyboardWeRead()
{
    if (access("/dev/uinput", W_OK) != 0)
        QSKIP("needs a writable /dev/uinput (absent here)");
    SimConsole console;
    UinputKeyboard keyboard(console, QStringLiteral("/dev/uinput"));
    // A key-up of a key that is not down: the kernel passes nothing on to the desktop.
    keyboard.post(KeyEvent::Type::keyUp, 90, keyPostFor(90, 0), 0);
    QVERIFY2(console.lines().isEmpty(), qPrintable(console.lines().join(u'\n')));
    const QString devnode = keyboard.devnode();
    QVERIFY(!devnode.isEmpty());
    QFile devices(InputDevices::kDevicesFile);
    QVERIFY(devices.open(QIODevice::ReadOnly));
    const QByteArray text = devices.readAll();
    // Checked before the exclusion below, which would also pass if the device were simply not
    // listed.
    QVERIFY(text.contains(InputDevices::kOwnKeyboardName.toUtf8()));
    // The digits after the last "event" are the node number: "/dev/input/event7" gives 7.
    const int node = devnode.mid(devnode.lastIndexOf(QLatin1String("event")) + 5).toInt();
    QVERIFY(!InputDevices::keyboardNodes(text).contains(node));
    const int fd = open(QFile::encodeName(devnode).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening the node may fail, for example for lack of read permission, so this check runs only
    // when it succeeds.
    if (fd >= 0) {
        QVERIFY(InputDevices::isOwnKeyboardNode(fd));
        close(fd);
    }
}

// Creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(UinputKeyboardTest)
#include "uinputkeyboardtest.moc"
