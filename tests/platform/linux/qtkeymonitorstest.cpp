/*
 * Checks how key events become the events that monitors receive, from two sources. Qt key events
 * are translated directly or sent to a window, where a local monitor may swallow them; simulated
 * taps feed the global monitors, which only listen. A small key table stands in for the real map,
 * so the expected codes can be followed by hand. The simulated taps are shared by the tests of the
 * class, so each test has to remove its monitors and undo its settings.
 */
#include "platform/linux/qtkeymonitors.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simmainqueue.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

using Event = KeyMonitors::Event;
using Type = Event::Type;

// Lets the optional event be a column of a test table. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<KeyMonitors::Event>)

namespace {
// A few evdev codes: KEY_ESC, KEY_A, KEY_LEFTSHIFT, KEY_LEFTMETA.
std::optional<quint16> evdevToVirtual(quint32 code)
{
    // A maps to 0, so 0 is a real key code and "no such key" needs nullopt.
    switch (code) {
    case 1: return 53;
    case 30: return 0;
    case 42: return 56;
    case 125: return 55;
    default: return std::nullopt;
    }
}

// X11 and Wayland scan codes as Qt reports them: the evdev code plus 8.
constexpr quint32 kScanEscape = 9, kScanA = 38, kScanShift = 50, kScanSuper = 133;

class KeyWindow : public QWindow
{
public:
    // The presses that got past the monitors, in order of arrival.
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent *event) override { pressed.append(event->key()); }
};

// Returns whether the event ended up accepted. Qt creates a ShortcutOverride ignored, so for that
// type true means that somebody claimed it.
bool send(QObject *to, QEvent::Type type, int key, quint32 scanCode, Qt::KeyboardModifiers modifiers = {},
    bool autorepeat = false)
{
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autorepeat);
    QCoreApplication::sendEvent(to, &event);
    return event.isAccepted();
}
} // namespace

class QtKeyMonitorsTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_taps, which takes a reference to it on construction; members are built in
    // this order and destroyed in reverse.
    SimMainQueue m_queue;
    SimEventTaps m_taps{m_queue};

private slots:
    void translatesQtKeyEvents_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<bool>("autorepeat");
        QTest::addColumn<std::optional<Event>>("expected");
        const quint64 command = KeyEvent::kFlagCommand, shift = KeyEvent::kFlagShift;
        // Scan code 38 less 8 is evdev 30, which the table turns into virtual code 0; Qt's Meta
        // becomes the Command flag.
        QTest::newRow("Super with A")
            << int(QEvent::KeyPress) << int(Qt::Key_A) << int(Qt::MetaModifier) << kScanA << false
            << std::optional(Event{Type::keyDown, 0, command, false});
        QTest::newRow("A let go with Control and Alt")
            << int(QEvent::KeyRelease) << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier)
            << kScanA << false
            << std::optional(Event{Type::keyUp, 0, KeyEvent::kFlagControl | KeyEvent::kFlagOption, false});
        QTest::newRow("auto-repeat") << int(QEvent::KeyPress) << int(Qt::Key_A) << int(Qt::ShiftModifier)
                                     << kScanA << true << std::optional(Event{Type::keyDown, 0, shift, true});
        // An override translates just like the press it announces, which lets a local monitor act
        // on it before the window handles shortcuts.
        QTest::newRow("the override of a press")
            << int(QEvent::ShortcutOverride) << int(Qt::Key_A) << 0 << kScanA << false
            << std::optional(Event{Type::keyDown, 0, 0, false});
        // The platform gives the modifiers held before the event; the monitors want those after it.
        QTest::newRow("Shift pressed") << int(QEvent::KeyPress) << int(Qt::Key_Shift) << 0 << kScanShift
                                       << false << std::optional(Event{Type::flagsChanged, 56, shift, false});
        // Qt still reports Shift as held while it is being let go, so the flag has to be taken
        // away: Shift in, 0 out.
        QTest::newRow("Shift let go")
            << int(QEvent::KeyRelease) << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << kScanShift << false
            << std::optional(Event{Type::flagsChanged, 56, 0, false});
        // The pressed key's own flag is added to those already held: Shift comes in, Command and
        // Shift go out.
        QTest::newRow("Super pressed with Shift held")
            << int(QEvent::KeyPress) << int(Qt::Key_Super_L) << int(Qt::ShiftModifier) << kScanSuper << false
            << std::optional(Event{Type::flagsChanged, 55, command | shift, false});
        QTest::newRow("Super let go")
            << int(QEvent::KeyRelease) << int(Qt::Key_Super_L) << int(Qt::MetaModifier) << kScanSuper << false
            << std::optional(Event{Type::flagsChanged, 55, 0, false});
        // Scan code 0 lies below the offset of 8, so it names no evdev key. The result must be
        // empty, not virtual code 0, which would be A.
        QTest::newRow("no native key")
            << int(QEvent::KeyPress) << int(Qt::Key_A) << 0 << quint32(0) << false << std::optional<Event>();
        // Evdev code 115 has no entry in the table, so the whole event is dropped.
        QTest::newRow("a key without a virtual code") << int(QEvent::KeyPress) << int(Qt::Key_VolumeUp) << 0
                                                      << quint32(115 + 8) << false << std::optional<Event>();
    }

    void translatesQtKeyEvents()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(bool, autorepeat);
        QFETCH(std::optional<Event>, expected);
        // Translation depends on the event and the key table alone, so no monitor is registered
        // here.
        const QtKeyMonitors monitors(m_taps, evdevToVirtual);
        const QKeyEvent event(
            QEvent::Type(type), key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0, QString(), autorepeat);
        QVERIFY(monitors.translate(event) == expected);
    }

    // Takes one monitor through three stages: swallowing, letting keys pass, and removed.
    // `swallowing` is captured by reference, so the test can switch stages without registering
    // again.
    void localMonitorsSwallowBeforeTheWindow()
    {
        QtKeyMonitors monitors(m_taps, evdevToVirtual);
        KeyWindow window;
        QObject item; // stands for an item or widget the window passes the key on to
        bool swallowing = true;
        QList<Event> seen;
        const KeyMonitors::Token token = monitors.addLocalMonitor(
            KeyMonitors::maskBit(Type::keyDown) | KeyMonitors::maskBit(Type::flagsChanged),
            [&](const Event &event) {
                seen.append(event);
                return swallowing;
            });
        QVERIFY(token);

        // Qt asks for the override of a press, then delivers the press: one event for the monitor.
        QVERIFY(send(&window, QEvent::ShortcutOverride, Qt::Key_Escape, kScanEscape));
        send(&window, QEvent::KeyPress, Qt::Key_Escape, kScanEscape);
        send(&window, QEvent::KeyPress, Qt::Key_Shift, kScanShift);
        send(&window, QEvent::KeyRelease, Qt::Key_Escape, kScanEscape); // not in the mask: passes
        // The receiver is no window, so the monitor must not hear this A; otherwise a key handed
        // on inside a window would count twice.
        send(&item, QEvent::KeyPress, Qt::Key_A, kScanA);
        QCOMPARE(seen,
            (QList<Event>{
                {Type::keyDown, 53, 0, false}, {Type::flagsChanged, 56, KeyEvent::kFlagShift, false}}));
        QVERIFY(window.pressed.isEmpty());

        swallowing = false;
        // A monitor that lets the key pass leaves the override unclaimed. The press that follows
        // reaches the window without being reported again, so `seen` grows from 2 to 3, not 4.
        QVERIFY(!send(&window, QEvent::ShortcutOverride, Qt::Key_A, kScanA, Qt::MetaModifier));
        send(&window, QEvent::KeyPress, Qt::Key_A, kScanA, Qt::MetaModifier);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(window.pressed, QList<int>{Qt::Key_A});

        swallowing = true;
        monitors.removeMonitor(token);
        // `swallowing` is true again, yet Escape arrives: a removed monitor is no longer asked.
        send(&window, QEvent::KeyPress, Qt::Key_Escape, kScanEscape);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(window.pressed, (QList<int>{Qt::Key_A, Qt::Key_Escape}));
    }

    void globalMonitorsHearOtherApplicationsOnly()
    {
        bool active = true;
        // The last argument tells whether our application is active. It is asked again as events
        // arrive, so changing `active` takes effect on the monitor already registered.
        QtKeyMonitors monitors(m_taps, evdevToVirtual, [&] { return active; });
        QList<Event> heard;
        const KeyMonitors::Token token = monitors.addGlobalMonitor(
            KeyMonitors::maskBit(Type::keyDown), [&](const Event &event) { heard.append(event); });
        QVERIFY(token);
        const KeyEvent commandA{KeyEvent::Type::keyDown, 0, KeyEvent::kFlagCommand};
        QCOMPARE(m_taps.inject(commandA), std::optional(commandA));
        QVERIFY(heard.isEmpty()); // our own windows have it

        active = false;
        QCOMPARE(m_taps.inject(commandA), std::optional(commandA)); // only listens
        // Of the three events injected while inactive, only the first is heard: this one is marked
        // synthetic, and the key-up is outside the mask.
        KeyEvent posted = commandA;
        posted.synthetic = true;
        m_taps.inject(posted);
        m_taps.inject(KeyEvent{KeyEvent::Type::keyUp, 0, 0});
        QCOMPARE(heard, (QList<Event>{{Type::keyDown, 0, KeyEvent::kFlagCommand, false}}));

        monitors.removeMonitor(token);
        QCOMPARE(m_taps.liveTapCount(), 0);
        // When no tap can be made, the caller gets token 0, the value that QVERIFY(token) rejects
        // above.
        m_taps.setCanCreateTaps(false);
        QCOMPARE(monitors.addGlobalMonitor(KeyMonitors::maskBit(Type::keyDown), [](const Event &) {}),
            KeyMonitors::Token(0));
        m_taps.setCanCreateTaps(true);
    }
};

QTEST_MAIN(QtKeyMonitorsTest)
#include "qtkeymonitorstest.moc"
