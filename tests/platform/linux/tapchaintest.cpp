#include "platform/linux/tapchain.h"
#include "platform/linux/evdevkeymap.h"
#include "platform/linux/forwarder.h"
#include "platform/linux/prochid.h"
#include "platform/linux/tapchaincodec.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simplatform.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using InputEventCodec::key;
using InputEventCodec::report;

using KeyTable = QHash<quint16, quint16>;

constexpr quint64 kKeyMask
    = KeyEvent::maskBit(KeyEvent::Type::keyDown) | KeyEvent::maskBit(KeyEvent::Type::keyUp);

QString fixturePath()
{
    const QString data
        = qEnvironmentVariable("TARNELLO_TEST_DATA", QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data"));
    return data + QStringLiteral("/input/devices");
}

// A devices file copied from the fixture and an input folder of FIFOs named like event nodes;
// each FIFO has a writer standing for the keyboard. A second folder holds a second FIFO of each
// node, for a second reader of it (the HID backend's): a keyboard delivers to both, as the
// kernel does to every open file of a node, except while the first is grabbed (setGrabbed):
// then only the grabbing reader gets its events.
class Rig
{
public:
    explicit Rig(bool withNodes = true)
    {
        devices = dir.filePath(QStringLiteral("devices"));
        input = dir.filePath(QStringLiteral("input"));
        hidInput = dir.filePath(QStringLiteral("hidinput"));
        QFile::copy(fixturePath(), devices);
        QFile::setPermissions(devices, QFile::ReadOwner | QFile::WriteOwner);
        QDir().mkpath(input);
        QDir().mkpath(hidInput);
        if (withNodes) {
            // Keyboards 3 and 7, and nodes of the mouse, the media keys and our own keyboard.
            for (int node : {3, 5, 6, 7, 9})
                addNode(node);
        }
        chain = std::make_unique<TapChain>(
            console, trust, [this] { ++locks; },
            TapChainPaths{devices, input, dir.filePath(QStringLiteral("uinput"))});
    }
    ~Rig()
    {
        chain.reset();
        for (int fd : std::as_const(writers))
            ::close(fd);
        for (int fd : std::as_const(hidWriters))
            ::close(fd);
    }

    QString nodePath(int node, const QString &folder) const
    {
        return folder + QStringLiteral("/event") + QString::number(node);
    }
    QString nodePath(int node) const { return nodePath(node, input); }
    void addNode(int node)
    {
        for (auto [folder, fds] : {std::pair{input, &writers}, std::pair{hidInput, &hidWriters}}) {
            const QByteArray path = QFile::encodeName(nodePath(node, folder));
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
            // Read and write, so the open neither blocks nor fails for want of a reader.
            (*fds)[node] = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            QVERIFY((*fds)[node] >= 0);
        }
    }
    // The keyboard goes away: the readers see the end of its node.
    void unplug(int node)
    {
        ::close(writers.take(node));
        ::close(hidWriters.take(node));
        QFile::remove(nodePath(node));
        QFile::remove(nodePath(node, hidInput));
    }
    void send(int node, std::initializer_list<input_event> events)
    {
        write(writers.value(node), events);
        if (!isGrabbed(node))
            write(hidWriters.value(node), events);
    }
    // Events the kernel queued for every reader before a grab.
    void sendBeforeGrab(int node, std::initializer_list<input_event> events)
    {
        write(writers.value(node), events);
        write(hidWriters.value(node), events);
    }
    // The grab hook's part: `fd` is a reader's descriptor of a node in `input`. Any thread
    // (the forwarder lets go of a node on its own).
    void setGrabbed(int fd, bool grab)
    {
        char target[512] = {};
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        QString path;
        if (::readlink(link.constData(), target, sizeof target - 1) > 0)
            path = QFile::decodeName(target);
        // An unplugged node's FIFO is gone already.
        if (path.endsWith(QLatin1String(" (deleted)")))
            path.chop(10);
        bool ok = false;
        const int node = path.mid(path.lastIndexOf(QLatin1String("/event")) + 6).toInt(&ok);
        if (!ok) // not a QVERIFY: this may run on the forwarder's thread
            qFatal("grab of a descriptor that is no node: %s", qPrintable(path));
        const QMutexLocker lock(&grabLock);
        if (grab)
            grabbed.insert(node);
        else
            grabbed.remove(node);
    }
    bool isGrabbed(int node)
    {
        const QMutexLocker lock(&grabLock);
        return grabbed.contains(node);
    }
    void press(int node, quint16 code, qint32 value = 1) { send(node, {key(code, value), report()}); }

    // A tap that records what it sees and passes it on.
    EventTaps::TapId recordingTap(QList<KeyEvent> &seen, quint64 mask = kKeyMask)
    {
        const EventTaps::TapId id = chain->createTap(mask, [&seen](KeyEvent::Type, const KeyEvent &event) {
            seen.append(event);
            return std::optional(event);
        });
        chain->enableTap(id, true);
        return id;
    }

    QTemporaryDir dir;
    QString devices;
    QString input;
    QString hidInput;
    SimConsole console;
    SimAccessibilityTrust trust;
    int locks = 0;
    QHash<int, int> writers, hidWriters;
    QMutex grabLock;
    QSet<int> grabbed;
    std::unique_ptr<TapChain> chain;

private:
    static void write(int fd, std::initializer_list<input_event> events)
    {
        const QByteArray bytes
            = InputEventCodec::encode(std::span<const input_event>(events.begin(), events.size()));
        QCOMPARE(::write(fd, bytes.constData(), std::size_t(bytes.size())), ssize_t(bytes.size()));
    }
};

// Open inotify instances of this process.
int inotifyDescriptors()
{
    int count = 0;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        char target[256] = {};
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 && std::strstr(target, "inotify"))
            ++count;
    }
    return count;
}

// A rewrite of keyboard 7 (Uniq a4:83:e7:65:43:21) with pipes for its grab and its mirror.
struct RewriteRig
{
    explicit RewriteRig(Rig &rig)
        : rig(rig)
    {
        QCOMPARE(pipe2(mirror, O_NONBLOCK | O_CLOEXEC), 0);
        rig.chain->setRewriteHooks(TapChainRewriteHooks{[this](int fd, bool grab) {
                                                            grabs.append(grab);
                                                            const int rc = grab ? grabResult : 0;
                                                            if (rc == 0)
                                                                this->rig.setGrabbed(fd, grab);
                                                            return rc;
                                                        },
            [this](int, const std::vector<quint16> &) -> std::unique_ptr<ForwarderOutput> {
                return std::make_unique<FdForwarderOutput>(mirror[1]);
            }});
        // Made last: the head of the chain, after `later`, as the remapping tap is.
        later = rig.recordingTap(laterSeen);
        tap = rig.chain->createTap(kKeyMask, [this](KeyEvent::Type type, const KeyEvent &event) {
            if (type != KeyEvent::Type::keyDown && type != KeyEvent::Type::keyUp)
                notices.append(type);
            else
                seen.append(event);
            KeyEvent out = event;
            if (event.keyCode == 0)
                out.keyCode = 11;
            return std::optional(out);
        });
        rig.chain->enableTap(tap, true);
    }
    ~RewriteRig()
    {
        // The chain's taps and hooks point here.
        rig.chain.reset();
        ::close(mirror[0]);
        ::close(mirror[1]);
    }
    void start(const QString &deviceId = QStringLiteral("bt_A4:83:E7:65:43:21"),
        const KeyTable &keys = {{0, 11}, {56, 0}})
    {
        // By default A to B, and Shift to A, which must change nothing.
        rig.chain->setRewrite(TapChainRewrite{tap, deviceId, keys});
    }
    // What reached the mirror so far, each write as one string of "code:value" items.
    QStringList frames()
    {
        char bytes[4096];
        ssize_t n;
        while ((n = ::read(mirror[0], bytes, sizeof bytes)) > 0)
            pending.append(bytes, n);
        std::vector<input_event> events;
        pending.remove(0,
            qsizetype(InputEventCodec::decode({pending.constData(), std::size_t(pending.size())}, events)));
        QStringList items;
        for (const input_event &event : events) {
            if (event.type == EV_SYN) {
                out.append(items.join(u' '));
                items.clear();
            } else {
                items.append(QString::number(event.code) + u':' + QString::number(event.value));
            }
        }
        return out;
    }

    Rig &rig;
    int mirror[2] = {-1, -1};
    int grabResult = 0;
    QList<bool> grabs;
    QList<KeyEvent> seen, laterSeen;
    QList<KeyEvent::Type> notices;
    EventTaps::TapId tap = 0, later = 0;
    QByteArray pending;
    QStringList out;
};

QString keyItem(quint16 code, int value) { return QString::number(code) + u':' + QString::number(value); }

// A key of the keyboard usage page as the kernel reports it: its scan code, then the key.
input_event scan(quint32 usage, double seconds = 0)
{
    return InputEventCodec::make(EV_MSC, MSC_SCAN, qint32(0x70000 | usage), seconds);
}

// The HID backend watching keyboard 7 through its own FIFO of the node, and told by the chain
// what the chain read from a grabbed node, as the Linux platform wires them. Made before the
// RewriteRig, so the chain goes before it.
struct HidWatch
{
    explicit HidWatch(Rig &rig)
        : hid(rig.devices, rig.hidInput)
    {
        hid.registerInputValueCallback(8, [this](const Hid::Value &value) {
            values.append(QString::number(value.usagePage) + u'/'
                + keyItem(quint16(value.usage), int(value.integerValue)));
        });
        rig.chain->setGrabbedEventsHandler(
            [this](int node, std::span<const input_event> events) { hid.takeGrabbedEvents(node, events); });
    }
    static QString value(quint16 usage, int level) { return QStringLiteral("7/") + keyItem(usage, level); }

    ProcHid hid;
    QStringList values; // "page/usage:level"
};

} // namespace

class TapChainTest : public QObject
{
    Q_OBJECT

private slots:
    void keyDownRepeatUp();
    void modifiersCountAcrossKeyboards();
    void flagOnlyAndUnknownKeysAreNotDelivered();
    void keyboardsComeAndGo();
    void readsOnlyWhileATapIsEnabled();
    void chainOrder_data();
    void chainOrder();
    void invalidateFromInsideACallback();
    void tapMadeInsideACallbackWaitsForTheNextEvent();
    void lastTapGoingMidBatchStopsReading();
    void droppedEventsUntilTheNextReport();
    void recordSplitAcrossWrites_data();
    void recordSplitAcrossWrites();
    void unstampedEventsTakeTheMonotonicClock();
    void refusesTapsWithoutPermission_data();
    void refusesTapsWithoutPermission();
    void postedGestures();
    void rewritesTheActiveKeyboardOnly();
    void grabWaitsUntilNoKeyIsHeld();
    void leavingLetsGoOfHeldKeys_data();
    void leavingLetsGoOfHeldKeys();
    void grabRefused();
    void keyboardWithNothingToReplaceIsNotGrabbed_data();
    void keyboardWithNothingToReplaceIsNotGrabbed();
    void grabbedKeyboardStillReachesTheHidWatch();
};

void TapChainTest::keyDownRepeatUp()
{
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    QCOMPARE(rig.chain->openNodes(), QList<int>({3, 7}));
    rig.send(3,
        {key(KEY_C, 1, 100.25), report(100.25), key(KEY_C, 2, 100.75), report(100.75), key(KEY_C, 0, 101.0),
            report(101.0)});
    QTRY_COMPARE(seen.size(), 3);
    const struct
    {
        KeyEvent::Type type;
        bool autorepeat;
        double timestamp;
    } expected[] = {{KeyEvent::Type::keyDown, false, 100.25}, {KeyEvent::Type::keyDown, true, 100.75},
        {KeyEvent::Type::keyUp, false, 101.0}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(seen[i].type, expected[i].type);
        QCOMPARE(seen[i].autorepeat, expected[i].autorepeat);
        QCOMPARE(seen[i].timestamp, expected[i].timestamp);
        QCOMPARE(seen[i].keyCode, quint16(8));
        QCOMPARE(seen[i].flags, quint64(0));
        QCOMPARE(seen[i].sourceStateId, qint64(4)); // event3
        QVERIFY(!seen[i].synthetic);
    }
}

void TapChainTest::modifiersCountAcrossKeyboards()
{
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    TapChain &chain = *rig.chain;

    // Super held on one keyboard, C typed on the other.
    rig.press(3, KEY_LEFTMETA);
    QTRY_COMPARE(chain.sessionFlags(), KeyEvent::kFlagCommand);
    rig.press(7, KEY_C);
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen[0].flags, KeyEvent::kFlagCommand);
    QCOMPARE(seen[0].sourceStateId, qint64(8));

    // Both keyboards hold Super; letting go on one keeps the flag.
    rig.press(7, KEY_RIGHTMETA);
    rig.press(3, KEY_LEFTMETA, 0);
    rig.press(3, KEY_LEFTSHIFT);
    QTRY_COMPARE(chain.sessionFlags(), KeyEvent::kFlagCommand | KeyEvent::kFlagShift);
    rig.press(3, KEY_V);
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen[1].flags, KeyEvent::kFlagCommand | KeyEvent::kFlagShift);

    // Let go on the second keyboard too: no Command any more.
    rig.press(7, KEY_RIGHTMETA, 0);
    rig.press(3, KEY_LEFTSHIFT, 0);
    QTRY_COMPARE(chain.sessionFlags(), quint64(0));
    rig.press(3, KEY_X);
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen[2].flags, quint64(0));

    // Caps Lock comes from the keyboard's light, Fn from its key.
    rig.send(7, {InputEventCodec::make(EV_LED, LED_CAPSL, 1), report()});
    rig.press(7, KEY_FN);
    QTRY_COMPARE(chain.sessionFlags(), EvdevKeyMap::kFlagCapsLock | EvdevKeyMap::kFlagFunction);
    rig.press(3, KEY_Z);
    QTRY_COMPARE(seen.size(), 4);
    QCOMPARE(seen[3].flags, EvdevKeyMap::kFlagCapsLock | EvdevKeyMap::kFlagFunction);
}

void TapChainTest::flagOnlyAndUnknownKeysAreNotDelivered()
{
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    rig.send(3,
        {key(KEY_LEFTCTRL, 1), report(), key(KEY_CAPSLOCK, 1), report(), key(KEY_CAPSLOCK, 0), report(),
            key(KEY_FN, 1), report(), key(KEY_BRIGHTNESSUP, 1), report(), key(KEY_POWER, 1), report(),
            key(KEY_LEFTCTRL, 0), report(), key(KEY_ESC, 1), report()});
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen[0].keyCode, quint16(53));
    QCOMPARE(seen[0].flags, EvdevKeyMap::kFlagFunction);
}

void TapChainTest::keyboardsComeAndGo()
{
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    TapChain &chain = *rig.chain;
    QCOMPARE(chain.openNodes(), QList<int>({3, 7}));

    // Modifiers held on a keyboard that goes away go with it.
    rig.press(7, KEY_LEFTALT);
    QTRY_COMPARE(chain.sessionFlags(), KeyEvent::kFlagOption);
    rig.unplug(7);
    QTRY_COMPARE(chain.openNodes(), QList<int>({3}));
    QCOMPARE(chain.sessionFlags(), quint64(0));

    // It comes back under the same node.
    rig.addNode(7);
    QTRY_COMPARE(chain.openNodes(), QList<int>({3, 7}));
    rig.press(7, KEY_K);
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen[0].keyCode, quint16(40));
    QCOMPARE(seen[0].sourceStateId, qint64(8));

    // A new keyboard: the kernel lists it, then its node appears.
    QFile devices(rig.devices);
    QVERIFY(devices.open(QIODevice::Append));
    devices.write("\n\nI: Bus=0003 Vendor=04d9 Product=0006 Version=0111\nN: Name=\"USB Keyboard\"\n"
                  "H: Handlers=sysrq kbd leds event11\nB: EV=120013\nB: KEY=fffffffffffffffe\n");
    devices.close();
    rig.addNode(11);
    QTRY_COMPARE(chain.openNodes(), QList<int>({3, 7, 11}));

    // A keyboard the kernel no longer lists is closed at the next change, even if its node
    // lingers.
    QVERIFY(QFile::copy(fixturePath(), rig.devices + QStringLiteral(".new")));
    QVERIFY(::rename(QFile::encodeName(rig.devices + QStringLiteral(".new")).constData(),
                QFile::encodeName(rig.devices).constData())
        == 0);
    QFile::remove(rig.nodePath(5));
    QTRY_COMPARE(chain.openNodes(), QList<int>({3, 7}));
}

void TapChainTest::readsOnlyWhileATapIsEnabled()
{
    Rig rig;
    TapChain &chain = *rig.chain;
    const auto noop = [](KeyEvent::Type, const KeyEvent &event) { return std::optional(event); };
    const EventTaps::TapId first = chain.createTap(kKeyMask, noop);
    QVERIFY(first != 0);
    QVERIFY(!chain.isReading());
    QVERIFY(chain.openNodes().isEmpty());

    chain.enableTap(first, true);
    QVERIFY(chain.isReading());
    QCOMPARE(chain.openNodes(), QList<int>({3, 7}));
    const EventTaps::TapId second = chain.createTap(kKeyMask, noop);
    QVERIFY(second != 0 && second != first);

    chain.enableTap(first, false);
    QVERIFY(!chain.isReading());
    QVERIFY(chain.openNodes().isEmpty());

    chain.enableTap(second, true);
    QCOMPARE(chain.openNodes(), QList<int>({3, 7}));
    QCOMPARE(inotifyDescriptors(), 1);
    chain.invalidateTap(second);
    QVERIFY(!chain.isReading());
    QVERIFY(chain.openNodes().isEmpty());
    // The input folder is not watched either, so an idle chain never wakes up.
    QCOMPARE(inotifyDescriptors(), 0);
}

void TapChainTest::chainOrder_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("calls");

    // The head acts on C (8) only; Escape (53) after it shows that C has been all the way through.
    QTest::newRow("passes") << QStringLiteral("pass")
                            << QStringList{QStringLiteral("head 8"), QStringLiteral("tail 8"),
                                   QStringLiteral("head 53"), QStringLiteral("tail 53")};
    QTest::newRow("replaces") << QStringLiteral("replace")
                              << QStringList{QStringLiteral("head 8"), QStringLiteral("tail 9"),
                                     QStringLiteral("head 53"), QStringLiteral("tail 53")};
    QTest::newRow("drops") << QStringLiteral("drop")
                           << QStringList{QStringLiteral("head 8"), QStringLiteral("head 53"),
                                  QStringLiteral("tail 53")};
    QTest::newRow("wants key-ups only")
        << QStringLiteral("upsOnly") << QStringList{QStringLiteral("tail 8"), QStringLiteral("tail 53")};
    QTest::newRow("disabled") << QStringLiteral("disabled")
                              << QStringList{QStringLiteral("tail 8"), QStringLiteral("tail 53")};
}

void TapChainTest::chainOrder()
{
    QFETCH(QString, head);
    QFETCH(QStringList, calls);
    Rig rig;
    TapChain &chain = *rig.chain;
    QStringList called;
    const EventTaps::TapId tail = chain.createTap(kKeyMask, [&](KeyEvent::Type, const KeyEvent &event) {
        called.append(QStringLiteral("tail ") + QString::number(event.keyCode));
        return std::optional(event);
    });
    chain.enableTap(tail, true);
    const quint64 mask
        = head == QLatin1String("upsOnly") ? KeyEvent::maskBit(KeyEvent::Type::keyUp) : kKeyMask;
    // Made last, so it is the head of the chain.
    const EventTaps::TapId first
        = chain.createTap(mask, [&](KeyEvent::Type, const KeyEvent &event) -> std::optional<KeyEvent> {
              called.append(QStringLiteral("head ") + QString::number(event.keyCode));
              if (event.keyCode != 8)
                  return event;
              if (head == QLatin1String("drop"))
                  return std::nullopt;
              KeyEvent out = event;
              if (head == QLatin1String("replace"))
                  out.keyCode = 9;
              return out;
          });
    chain.enableTap(first, head != QLatin1String("disabled"));

    rig.press(3, KEY_C);
    rig.press(3, KEY_ESC);
    QTRY_VERIFY(called.contains(QStringLiteral("tail 53")));
    QCOMPARE(called, calls);
}

void TapChainTest::invalidateFromInsideACallback()
{
    Rig rig;
    TapChain &chain = *rig.chain;
    QList<KeyEvent> tailSeen;
    const EventTaps::TapId tail = rig.recordingTap(tailSeen);
    int headCalls = 0;
    const EventTaps::TapId head = chain.createTap(kKeyMask, [&](KeyEvent::Type, const KeyEvent &event) {
        ++headCalls;
        chain.invalidateTap(tail);
        return std::optional(event);
    });
    chain.enableTap(head, true);
    rig.press(3, KEY_C);
    rig.press(3, KEY_V);
    QTRY_COMPARE(headCalls, 2);
    QVERIFY(tailSeen.isEmpty());
    QVERIFY(chain.isReading());
}

// The new tap goes to the head of the chain while the event travels on: it does not see that
// event, and the taps after the caller still do, once each.
void TapChainTest::tapMadeInsideACallbackWaitsForTheNextEvent()
{
    Rig rig;
    TapChain &chain = *rig.chain;
    QStringList called;
    const auto recorder = [&called](const QString &name) {
        return [&called, name](KeyEvent::Type, const KeyEvent &event) {
            called.append(name + u' ' + QString::number(event.keyCode));
            return std::optional(event);
        };
    };
    chain.enableTap(chain.createTap(kKeyMask, recorder(QStringLiteral("tail"))), true);
    bool made = false;
    const EventTaps::TapId head = chain.createTap(kKeyMask, [&](KeyEvent::Type type, const KeyEvent &event) {
        if (!made) {
            made = true;
            chain.enableTap(chain.createTap(kKeyMask, recorder(QStringLiteral("new"))), true);
        }
        return recorder(QStringLiteral("head"))(type, event);
    });
    chain.enableTap(head, true);
    rig.press(3, KEY_C);
    rig.press(3, KEY_ESC);
    QTRY_VERIFY(called.contains(QStringLiteral("tail 53")));
    QCOMPARE(called,
        QStringList({QStringLiteral("head 8"), QStringLiteral("tail 8"), QStringLiteral("new 53"),
            QStringLiteral("head 53"), QStringLiteral("tail 53")}));
}

void TapChainTest::lastTapGoingMidBatchStopsReading()
{
    Rig rig;
    TapChain &chain = *rig.chain;
    int calls = 0;
    EventTaps::TapId only = 0;
    only = chain.createTap(kKeyMask, [&](KeyEvent::Type, const KeyEvent &event) {
        ++calls;
        chain.invalidateTap(only);
        return std::optional(event);
    });
    chain.enableTap(only, true);
    // Both keys arrive in one read; the second finds no tap and no reader left.
    rig.send(3, {key(KEY_C, 1), report(), key(KEY_V, 1), report()});
    QTRY_VERIFY(!chain.isReading());
    QCOMPARE(calls, 1);
    QVERIFY(chain.openNodes().isEmpty());
}

void TapChainTest::droppedEventsUntilTheNextReport()
{
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    rig.send(3,
        {key(KEY_C, 1), report(), InputEventCodec::make(EV_SYN, SYN_DROPPED, 0), key(KEY_V, 1), report(),
            key(KEY_X, 1), report()});
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen[0].keyCode, quint16(8));
    QCOMPARE(seen[1].keyCode, quint16(7));
}

void TapChainTest::recordSplitAcrossWrites_data()
{
    QTest::addColumn<int>("split");
    QTest::newRow("inside the first record") << 10;
    QTest::newRow("inside the second frame") << int(3 * sizeof(input_event) - 5);
    QTest::newRow("between records") << int(sizeof(input_event));
}

// A pipe may hand out part of a record: its first bytes wait for the rest, nothing is lost or
// misread.
void TapChainTest::recordSplitAcrossWrites()
{
    QFETCH(int, split);
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    const input_event events[] = {key(KEY_C, 1, 5.5), report(5.5), key(KEY_V, 1, 6.25), report(6.25)};
    const auto *bytes = reinterpret_cast<const char *>(events);
    const int fd = rig.writers.value(3);
    QCOMPARE(::write(fd, bytes, std::size_t(split)), ssize_t(split));
    // The reader takes the first part on its own before the rest arrives.
    QTest::qWait(20);
    QCOMPARE(::write(fd, bytes + split, sizeof events - std::size_t(split)), ssize_t(sizeof events) - split);
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen[0].keyCode, quint16(8));
    QCOMPARE(seen[0].timestamp, 5.5);
    QCOMPARE(seen[1].keyCode, quint16(9));
    QCOMPARE(seen[1].timestamp, 6.25);
    QTest::qWait(20);
    QCOMPARE(seen.size(), 2);
}

// Events that carry no time (a pipe's) are stamped on the clock gaps are measured with.
void TapChainTest::unstampedEventsTakeTheMonotonicClock()
{
    Rig rig;
    QList<KeyEvent> seen;
    rig.recordingTap(seen);
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const double before = now();
    rig.send(3, {key(KEY_C, 1), report(), key(KEY_C, 0), report()});
    QTRY_COMPARE(seen.size(), 2);
    const double after = now();
    for (const KeyEvent &event : std::as_const(seen)) {
        QVERIFY(event.timestamp >= before);
        QVERIFY(event.timestamp <= after);
    }
}

void TapChainTest::refusesTapsWithoutPermission_data()
{
    QTest::addColumn<bool>("keyboardNode");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("created");

    QTest::newRow("keyboard readable") << true << false << true;
    QTest::newRow("no keyboard, trusted") << false << true << true;
    QTest::newRow("no keyboard, not trusted") << false << false << false;
}

void TapChainTest::refusesTapsWithoutPermission()
{
    QFETCH(bool, keyboardNode);
    QFETCH(bool, trusted);
    QFETCH(bool, created);
    Rig rig(false);
    if (keyboardNode)
        rig.addNode(7);
    rig.trust.setTrusted(trusted);
    const EventTaps::TapId id = rig.chain->createTap(
        kKeyMask, [](KeyEvent::Type, const KeyEvent &event) { return std::optional(event); });
    QCOMPARE(id != 0, created);
}

void TapChainTest::postedGestures()
{
    Rig rig;
    TapChain &chain = *rig.chain;
    KeyEvent lock;
    lock.keyCode = 12;
    lock.flags = KeyEvent::kFlagCommand | KeyEvent::kFlagControl;
    chain.postEvent(lock);
    lock.type = KeyEvent::Type::keyUp;
    chain.postEvent(lock);
    QCOMPARE(rig.locks, 1);
    QVERIFY(rig.console.lines().isEmpty());

    // No uinput here: the keys are dropped, and said so once.
    KeyEvent desktop;
    desktop.keyCode = 103;
    chain.postEvent(desktop);
    desktop.type = KeyEvent::Type::keyUp;
    chain.postEvent(desktop);
    QCOMPARE(rig.console.lines().size(), 1);
    QCOMPARE(rig.locks, 1);
}

void TapChainTest::rewritesTheActiveKeyboardOnly()
{
    Rig rig;
    RewriteRig rewrite(rig);
    rewrite.start(QStringLiteral("bt_a4:83:e7:65:43:21"));
    QTRY_COMPARE(rig.chain->grabbedNodes(), QList<int>({7}));
    QCOMPARE(rewrite.grabs, QList<bool>({true}));

    rig.send(7,
        {key(KEY_LEFTSHIFT, 1), report(), key(KEY_A, 1), report(), key(KEY_A, 2), report(), key(KEY_A, 0),
            report(), key(KEY_LEFTSHIFT, 0), report(), key(KEY_C, 1), report()});
    // Each frame in one write, A as B, Shift untouched although the table names it.
    const QStringList expected{keyItem(KEY_LEFTSHIFT, 1), keyItem(KEY_B, 1), keyItem(KEY_B, 2),
        keyItem(KEY_B, 0), keyItem(KEY_LEFTSHIFT, 0), keyItem(KEY_C, 1)};
    QTRY_COMPARE(rewrite.frames(), expected);

    // The taps see the keys afterwards: the rewriting tap the incoming A with Shift and the
    // repeat mark, the tap after it the replacement.
    QTRY_COMPARE(rewrite.seen.size(), 4);
    QCOMPARE(rewrite.seen[1].keyCode, quint16(0));
    QCOMPARE(rewrite.seen[1].flags, KeyEvent::kFlagShift);
    QVERIFY(rewrite.seen[1].autorepeat);
    QCOMPARE(rewrite.laterSeen[1].keyCode, quint16(11));

    // Another keyboard: not grabbed, not shown to the rewriting tap, not changed for later taps.
    rig.press(3, KEY_A);
    QTRY_COMPARE(rewrite.laterSeen.size(), 5);
    QCOMPARE(rewrite.laterSeen.last().keyCode, quint16(0));
    QCOMPARE(rewrite.laterSeen.last().sourceStateId, qint64(4));
    QCOMPARE(rewrite.seen.size(), 4);
    QCOMPARE(rewrite.frames().size(), expected.size());
}

void TapChainTest::grabWaitsUntilNoKeyIsHeld()
{
    Rig rig;
    RewriteRig rewrite(rig);
    rig.press(7, KEY_LEFTCTRL);
    rig.press(7, KEY_A);
    QTRY_COMPARE(rewrite.seen.size(), 1);
    rewrite.start();
    QTest::qWait(20);
    QVERIFY(rewrite.grabs.isEmpty());

    rig.press(7, KEY_A, 0);
    QTest::qWait(20);
    QVERIFY(rewrite.grabs.isEmpty()); // Control is still down
    rig.press(7, KEY_LEFTCTRL, 0);
    QTRY_COMPARE(rig.chain->grabbedNodes(), QList<int>({7}));
    // The releases reached the desktop from the keyboard itself; only later keys go through
    // the mirror.
    rig.press(7, KEY_A);
    QTRY_COMPARE(rewrite.frames(), QStringList{keyItem(KEY_B, 1)});
}

void TapChainTest::leavingLetsGoOfHeldKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("tapSwitchedOff");
    QTest::newRow("unplugged") << QStringLiteral("unplug") << true;
    QTest::newRow("rewrite ended") << QStringLiteral("end") << false;
    QTest::newRow("tap removed") << QStringLiteral("invalidate") << false;
    QTest::newRow("quit") << QStringLiteral("quit") << false;
}

void TapChainTest::leavingLetsGoOfHeldKeys()
{
    QFETCH(QString, how);
    QFETCH(bool, tapSwitchedOff);
    Rig rig;
    RewriteRig rewrite(rig);
    rewrite.start();
    QTRY_COMPARE(rig.chain->grabbedNodes(), QList<int>({7}));
    rig.send(7, {key(KEY_LEFTSHIFT, 1), report(), key(KEY_A, 1), report(), key(KEY_X, 1), report()});
    QTRY_COMPARE(rewrite.frames().size(), 3);

    if (how == QLatin1String("unplug"))
        rig.unplug(7);
    else if (how == QLatin1String("end"))
        rig.chain->setRewrite(std::nullopt);
    else if (how == QLatin1String("invalidate"))
        rig.chain->invalidateTap(rewrite.tap);
    else
        rig.chain.reset();

    // Every key down on the mirror goes up together, in one frame, whatever it went down as.
    QTRY_COMPARE(rewrite.frames().size(), 4);
    QStringList released = rewrite.frames().last().split(u' ');
    released.sort();
    QStringList expected{keyItem(KEY_X, 0), keyItem(KEY_LEFTSHIFT, 0), keyItem(KEY_B, 0)};
    expected.sort();
    QCOMPARE(released, expected);
    QCOMPARE(rewrite.grabs, QList<bool>({true, false}));
    if (tapSwitchedOff)
        QTRY_COMPARE(rewrite.notices, QList<KeyEvent::Type>({KeyEvent::Type::tapDisabledByUserInput}));
    if (rig.chain) {
        QTRY_VERIFY(rig.chain->grabbedNodes().isEmpty());
        QCOMPARE(rewrite.notices.isEmpty(), !tapSwitchedOff);
    }
}

void TapChainTest::grabRefused()
{
    Rig rig;
    RewriteRig rewrite(rig);
    rewrite.grabResult = -EBUSY;
    rewrite.start();
    QTRY_COMPARE(rewrite.notices, QList<KeyEvent::Type>({KeyEvent::Type::tapDisabledByUserInput}));
    QVERIFY(rig.chain->grabbedNodes().isEmpty());
    QCOMPARE(rig.console.lines().size(), 1);
    // The switched-off tap sees nothing more; the others go on.
    rig.press(7, KEY_A);
    QTRY_COMPARE(rewrite.laterSeen.size(), 1);
    QVERIFY(rewrite.seen.isEmpty());
}

void TapChainTest::keyboardWithNothingToReplaceIsNotGrabbed_data()
{
    QTest::addColumn<KeyTable>("keys");
    QTest::newRow("empty table") << KeyTable{};
    QTest::newRow("a modifier key only") << KeyTable{{56, 0}, {63, 11}};
    QTest::newRow("a key to itself") << KeyTable{{0, 0}};
    QTest::newRow("a key to no key") << KeyTable{{0, 0xFFFF}, {0xFFFF, 11}};
}

void TapChainTest::keyboardWithNothingToReplaceIsNotGrabbed()
{
    QFETCH(KeyTable, keys);
    Rig rig;
    HidWatch watch(rig);
    RewriteRig rewrite(rig);
    rewrite.start(QStringLiteral("bt_A4:83:E7:65:43:21"), keys);
    // A rewrite tries its grab one turn later: let that turn pass.
    QCoreApplication::processEvents();
    QVERIFY(rewrite.grabs.isEmpty());
    rig.send(7, {scan(4), key(KEY_A, 1), report(), scan(4), key(KEY_A, 0), report()});
    QTRY_COMPARE(watch.values, QStringList({HidWatch::value(4, 1), HidWatch::value(4, 0)}));
    // The rewriting tap still runs on its own keyboard's keys, and only on those.
    QTRY_COMPARE(rewrite.seen.size(), 2);
    rig.press(3, KEY_C);
    QTRY_COMPARE(rewrite.laterSeen.size(), 3);
    QCOMPARE(rewrite.seen.size(), 2);
    // Nor does a key-up bring one, and nothing goes through a mirror.
    QCoreApplication::processEvents();
    QVERIFY(rewrite.grabs.isEmpty());
    QVERIFY(rig.chain->grabbedNodes().isEmpty());
    QVERIFY(rewrite.frames().isEmpty());
}

void TapChainTest::grabbedKeyboardStillReachesTheHidWatch()
{
    Rig rig;
    HidWatch watch(rig);
    RewriteRig rewrite(rig);
    rewrite.start();
    QTRY_COMPARE(rig.chain->grabbedNodes(), QList<int>({7}));

    // C was queued for every reader before the grab, A comes after it: the watch hears each
    // once, in order, with the keyboard's own usages, while the desktop gets A as B.
    rig.sendBeforeGrab(
        7, {scan(6, 1.0), key(KEY_C, 1, 1.0), report(1.0), scan(6, 1.0), key(KEY_C, 0, 1.0), report(1.0)});
    rig.send(
        7, {scan(4), key(KEY_A, 1), report(), key(KEY_A, 2), report(), scan(4), key(KEY_A, 0), report()});
    const QString scanA = keyItem(MSC_SCAN, 0x70004);
    QTRY_COMPARE(rewrite.frames(),
        QStringList({scanA + u' ' + keyItem(KEY_B, 1), keyItem(KEY_B, 2), scanA + u' ' + keyItem(KEY_B, 0)}));
    const QStringList heard{
        HidWatch::value(6, 1), HidWatch::value(6, 0), HidWatch::value(4, 1), HidWatch::value(4, 0)};
    QTRY_COMPARE(watch.values, heard);

    // Let go: the watch hears the keyboard from its own reader again, and only from there.
    rig.chain->setRewrite(std::nullopt);
    QTRY_VERIFY(rig.chain->grabbedNodes().isEmpty());
    QVERIFY(!rig.isGrabbed(7));
    rig.send(7, {scan(5), key(KEY_B, 1), report()});
    QTRY_COMPARE(watch.values, heard + QStringList{HidWatch::value(5, 1)});
}

QTEST_GUILESS_MAIN(TapChainTest)
#include "tapchaintest.moc"
