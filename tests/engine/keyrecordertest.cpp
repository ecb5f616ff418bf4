/*
 * Feeds KeyRecorder scripted key events through the simulated local and global monitors, or HID
 * usages by direct call, and compares the combinations it announces. Each token of a script
 * becomes one event for one monitor, and the main queue is then run, because the recorder
 * announces a combination only on the next turn. Observers are in place before the events they
 * count, and what they collect is checked against the recorder's own list, the stored defaults and
 * the console.
 */
#include "enginetestsupport.h"

#include "engine/keyrecorder.h"
#include "engine/shortcutservice.h"
#include "platform/sim/simkeymonitors.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Event = KeyMonitors::Event;

namespace {
using EngineTest::Posts;

// "f:sc" flags change with Shift and Command held, "dA:c" key-down of A with Command,
// "rA:c" its auto-repeat, "uA" its key-up, "g" in front sends the event to another application
// ("gdA:c"). Keys by the tap's names or by code ("d96"). Modifiers: c Command, s Shift,
// t Control, o Option.
Event eventOf(const QString &token)
{
    const QChar kind = token.at(0);
    const QString key = token.mid(1).section(u':', 0, 0);
    Event event;
    event.type = kind == u'f' ? Event::Type::flagsChanged
        : kind == u'u'        ? Event::Type::keyUp
                              : Event::Type::keyDown;
    // A repeat is a key-down with this flag set; it has no event type of its own.
    event.autorepeat = kind == u'r';
    // codeOf() aborts the run on an empty name, so a token like "f:sc", which has no key part,
    // gets code 0 without asking.
    event.keyCode = key.isEmpty() ? 0 : EngineTest::codeOf(key);
    for (QChar m : token.section(u':', 1)) {
        event.flags |= m == u'c' ? KeyEvent::kFlagCommand
            : m == u's'          ? KeyEvent::kFlagShift
            : m == u't'          ? KeyEvent::kFlagControl
            : m == u'o'          ? KeyEvent::kFlagOption
                                 : 0;
    }
    return event;
}

void play(SimPlatform &sim, const QString &script)
{
    for (const QString &token : script.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'g'))
            sim.simKeyMonitors().injectGlobal(eventOf(token.mid(1)));
        else
            sim.simKeyMonitors().injectLocal(eventOf(token));
        // Run after each token so that every new combination is announced by itself, as when keys
        // are pressed one after another.
        sim.simQueue().runUntilIdle();
    }
}

QList<QStringList> announced(const Posts &posts)
{
    QList<QStringList> lists;
    for (const QVariantMap &payload : posts.payloads())
        lists.append(payload.value(u"keys"_s).toStringList());
    return lists;
}
} // namespace

class KeyRecorderTest : public QObject
{
    Q_OBJECT

private:
    SimPlatform *m_sim = nullptr;

private slots:
    // Several tests end while still recording, so the next one relies on this to find the shared
    // recorder idle and empty.
    void init() { m_sim = &SimPlatform::install(); }

    void announcesEachNewCombination_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<QStringList>>("announcements");
        const QStringList shiftCommandA{u"Shift"_s, u"Command"_s, u"A"_s};
        // The two kinds of event order modifiers differently: a flags change gives Command before
        // Shift, a key-down gives Shift before Command. The last two lists therefore differ in
        // more than the A.
        QTest::newRow("Shift, then Command, then A")
            << u"f:s f:sc dA:sc"_s
            << QList<QStringList>{{u"Shift"_s}, {u"Command"_s, u"Shift"_s}, shiftCommandA};
        QTest::newRow("auto-repeat is announced once")
            << u"f:c dA:c rA:c rA:c"_s << QList<QStringList>{{u"Command"_s}, {u"Command"_s, u"A"_s}};
        QTest::newRow("letting every key go keeps Command, A")
            << u"f:c dA:c uA:c f:"_s << QList<QStringList>{{u"Command"_s}, {u"Command"_s, u"A"_s}};
        // With Shift gone, f:c read alone would give just Command. A combination that only shrinks
        // is not announced and does not replace the fuller one.
        QTest::newRow("letting Shift go first keeps Shift, Command, A")
            << u"f:s f:sc dA:sc f:c uA:c f:"_s
            << QList<QStringList>{{u"Shift"_s}, {u"Command"_s, u"Shift"_s}, shiftCommandA};
        // Each rA:c carries only the Command flag. Taken at face value it would replace the
        // recorded list with Command, A.
        QTest::newRow("repeats after letting Shift go keep Shift, Command, A")
            << u"f:s f:sc dA:sc f:c rA:c rA:c uA:c f:"_s
            << QList<QStringList>{{u"Shift"_s}, {u"Command"_s, u"Shift"_s}, shiftCommandA};
        QTest::newRow("another application's repeats, with no modifier events, keep it too")
            << u"gdA:sc grA:c grA:c guA:c"_s << QList<QStringList>{shiftCommandA};
        // The key-down came before the recording, so the repeats are the first sign of A, and a
        // repeat alone must not count as a press.
        QTest::newRow("repeats of a key held since before the start add nothing")
            << u"f:c rA:c rA:c"_s << QList<QStringList>{{u"Command"_s}};
        // After the bare f: no modifier is held, but the finished combination stays until the next
        // press. Option then replaces it instead of joining it.
        QTest::newRow("a new modifier after the release starts afresh")
            << u"f:c dA:c uA:c f: f:o"_s
            << QList<QStringList>{{u"Command"_s}, {u"Command"_s, u"A"_s}, {u"Option"_s}};
        // Option is new although Shift left in the same event, so this counts as a press, not a
        // release, and is announced.
        QTest::newRow("releasing one modifier while pressing another")
            << u"f:sc f:co"_s << QList<QStringList>{{u"Command"_s, u"Shift"_s}, {u"Command"_s, u"Option"_s}};
        QTest::newRow("every modifier, in both orders")
            << u"f:csto dZ:csto"_s
            << QList<QStringList>{{u"Command"_s, u"Option"_s, u"Control"_s, u"Shift"_s},
                   {u"Shift"_s, u"Control"_s, u"Option"_s, u"Command"_s, u"Z"_s}};
        // Command comes once, from the flag, and not a second time from the key. RightShift
        // arrives with no flag set, so it adds nothing.
        QTest::newRow("a modifier's own key-down names only the flag")
            << u"dCommand:c dRightShift"_s << QList<QStringList>{{u"Command"_s}};
        QTest::newRow("the same combination again is not news")
            << u"dK:c uK:c dK:c"_s << QList<QStringList>{{u"Command"_s, u"K"_s}};
        QTest::newRow("another application's keys count too")
            << u"gdA:c"_s << QList<QStringList>{{u"Command"_s, u"A"_s}};
        // No key-up for 200 comes in between, yet the second list lacks Key200: a new key-down
        // replaces the earlier key.
        QTest::newRow("unnamed and function keys")
            << u"d200 d96:c"_s << QList<QStringList>{{u"Key200"_s}, {u"Command"_s, u"F5"_s}};
    }

    void announcesEachNewCombination()
    {
        QFETCH(QString, script);
        QFETCH(QList<QStringList>, announcements);
        Posts keysChanged(m_sim->notificationCenter(), kKeyRecorderKeysChangedNotification);
        Posts recorded(m_sim->notificationCenter(), kKeyRecordedNotification);
        KeyRecorder &recorder = KeyRecorder::shared();
        recorder.startRecording();
        play(*m_sim, script);
        QCOMPARE(announced(keysChanged), announcements);
        QCOMPARE(recorded.payloads(), keysChanged.payloads());
        // last() needs a non-empty list, so each row must expect at least one announcement.
        QCOMPARE(recorder.keys(), announcements.last());
        QCOMPARE(m_sim->simDefaults().stringList(kLastRecordedKeysDefaultsKey),
            std::optional(announcements.last()));
        QCOMPARE(m_sim->simDefaults().synchronizeCount(), int(announcements.size()));
    }

    void announcementWaitsForTheNextTurnAndCarriesTheKeyboard()
    {
        Posts keysChanged(m_sim->notificationCenter(), kKeyRecorderKeysChangedNotification);
        KeyRecorder &recorder = KeyRecorder::shared();
        recorder.startRecording();
        // Injected directly, since play() would run the queue and hide the delay.
        m_sim->simKeyMonitors().injectLocal(eventOf(u"dA:c"_s));
        QCOMPARE(keysChanged.count(), 0);
        m_sim->simQueue().runUntilIdle();
        // With no keyboard known the id is sent as an empty string, whereas the device-changed
        // notification below sends null for the same state.
        QCOMPARE(keysChanged.payloads().last().value(u"deviceId"_s), QVariant(u""_s));

        NotificationCenter &center = m_sim->notificationCenter();
        // Only the first of these three posts names a keyboard. A null id and a missing one both
        // leave the recorder's id as it is.
        center.post(kKeyboardDeviceChangedNotification, {{u"deviceId"_s, u"bt_AA:BB"_s}});
        center.post(kKeyboardDeviceChangedNotification, {{u"deviceId"_s, QVariant::fromValue(nullptr)}});
        center.post(kKeyboardDeviceChangedNotification);
        QCOMPARE(recorder.bluetoothDeviceId(), std::optional(u"bt_AA:BB"_s));
        center.post(kKeyboardMonitoringStartedNotification, {{u"deviceId"_s, u"hid_7"_s}});
        QCOMPARE(recorder.bluetoothDeviceId(), std::optional(u"hid_7"_s));
        QVERIFY(m_sim->simConsole().lines().contains(u"KeyRecorder - 收到键盘监控启动通知，设备ID: hid_7"_s));
        play(*m_sim, u"dB:c"_s);
        QCOMPARE(keysChanged.payloads().last().value(u"deviceId"_s), QVariant(u"hid_7"_s));

        Posts deviceChanged(center, kKeyRecorderDeviceChangedNotification);
        recorder.setBluetoothDeviceId(std::nullopt);
        // value(0) gives an empty map if nothing was posted, so that case fails the comparison
        // instead of reading past the end.
        QCOMPARE(deviceChanged.payloads().value(0).value(u"deviceId"_s), QVariant::fromValue(nullptr));
        QCOMPARE(m_sim->simConsole().lines().last(), u"KeyRecorder - 设置蓝牙设备ID: 无"_s);
    }

    void swallowsThisApplicationsKeysOnlyWhileRecording()
    {
        SimKeyMonitors &monitors = m_sim->simKeyMonitors();
        KeyRecorder &recorder = KeyRecorder::shared();
        // injectLocal() returns whether the event was swallowed. Without a recording this one
        // reaches the windows, and it is the 1 counted below.
        QVERIFY(!monitors.injectLocal(eventOf(u"dEscape"_s)));

        recorder.startRecording();
        QCOMPARE(monitors.localMonitorCount(), 1);
        QCOMPARE(monitors.globalMonitorCount(), 1);
        m_sim->simConsole().setKeyLogging(true);
        QVERIFY(monitors.injectLocal(eventOf(u"dEscape"_s)));
        QVERIFY(monitors.injectLocal(eventOf(u"uEscape"_s)));
        QVERIFY(monitors.injectLocal(eventOf(u"f:s"_s)));
        QCOMPARE(monitors.reachedWindows().size(), 1);
        QVERIFY(m_sim->simConsole().lines().contains(u"KeyRecorder - 本地监视器捕获事件: 10"_s));

        // A second start leaves one pair of monitors, not two.
        recorder.startRecording();
        QCOMPARE(monitors.localMonitorCount(), 1);
        QCOMPARE(monitors.globalMonitorCount(), 1);

        recorder.stopRecording();
        QCOMPARE(monitors.localMonitorCount(), 0);
        QCOMPARE(monitors.globalMonitorCount(), 0);
        QVERIFY(!monitors.injectLocal(eventOf(u"dEscape"_s)));
        QCOMPARE(monitors.reachedWindows().size(), 2);
    }

    void aMonitorThePlatformRefusesLeavesTheOther()
    {
        // The local monitor is refused and the global one allowed. The recorder holds token 0 for
        // the missing one, and stopping must still remove the other.
        m_sim->simKeyMonitors().setCanInstall(false, true);
        Posts keysChanged(m_sim->notificationCenter(), kKeyRecorderKeysChangedNotification);
        KeyRecorder &recorder = KeyRecorder::shared();
        recorder.startRecording();
        QCOMPARE(recorder.localMonitor(), KeyMonitors::Token(0));
        // With no local monitor nothing swallows the key and the recorder does not hear it, so the
        // list below has B but not A.
        QVERIFY(!m_sim->simKeyMonitors().injectLocal(eventOf(u"dA:c"_s)));
        play(*m_sim, u"gdB:c"_s);
        QCOMPARE(announced(keysChanged), (QList<QStringList>{{u"Command"_s, u"B"_s}}));
        recorder.stopRecording();
        QCOMPARE(m_sim->simKeyMonitors().globalMonitorCount(), 0);
    }

    void startAndStopAreAnnounced()
    {
        NotificationCenter &center = m_sim->notificationCenter();
        Posts started(center, kKeyRecordingStartedNotification);
        Posts ended(center, kKeyRecordingEndedNotification);
        KeyRecorder &recorder = KeyRecorder::shared();
        QSignalSpy recordingChanged(&recorder, &KeyRecorder::isRecordingChanged);
        recorder.startRecording();
        QVERIFY(recorder.isRecording());
        play(*m_sim, u"dA:c"_s);
        recorder.stopRecording();
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recordingChanged.count(), 2);
        // Events after the stop are ignored, also those of other applications.
        play(*m_sim, u"dB:c gdC:c"_s);
        // Stopping while idle announces the last combination again.
        recorder.stopRecording();
        // The second end comes from the idle stop, which has no start of its own. Both payloads
        // hold Command, A, so B and C were indeed ignored.
        QCOMPARE(started.count(), 1);
        QCOMPARE(ended.count(), 2);
        for (const QVariantMap &payload : ended.payloads())
            QCOMPARE(payload.value(u"recordedKeys"_s).toStringList(), (QStringList{u"Command"_s, u"A"_s}));
        // A new recording starts empty.
        recorder.startRecording();
        QCOMPARE(recorder.keys(), QStringList());
    }

    void aRecorderThatIsGoneAnnouncesNothing()
    {
        Posts keysChanged(m_sim->notificationCenter(), kKeyRecorderKeysChangedNotification);
        Posts ended(m_sim->notificationCenter(), kKeyRecordingEndedNotification);
        auto recorder = std::make_unique<KeyRecorder>();
        recorder->startRecording();
        m_sim->simKeyMonitors().injectLocal(eventOf(u"dA:c"_s));
        // Destroyed with the announcement of Command, A still queued. The destructor has to end
        // the recording, which posts the end and removes the monitors, and the queued call must
        // then do nothing instead of using the dead object.
        recorder.reset();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(m_sim->simKeyMonitors().localMonitorCount(), 0);
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(keysChanged.count(), 0);
    }

    void hidUsagesAreNamedAsTheirKeys_data()
    {
        QTest::addColumn<quint32>("usage");
        QTest::addColumn<QString>("name"); // empty: adds nothing
        QTest::newRow("A") << quint32(0x04) << u"A"_s;
        QTest::newRow("H") << quint32(0x0B) << u"H"_s;
        QTest::newRow("1") << quint32(0x1E) << u"1"_s;
        QTest::newRow("Return") << quint32(0x28) << u"Return"_s;
        QTest::newRow("backslash") << quint32(0x31) << u"\\"_s;
        QTest::newRow("F5") << quint32(0x3E) << u"F5"_s;
        QTest::newRow("F20") << quint32(0x6F) << u"F20"_s;
        QTest::newRow("UpArrow") << quint32(0x52) << u"UpArrow"_s;
        QTest::newRow("left GUI") << quint32(0xE3) << u"Command"_s;
        QTest::newRow("right GUI") << quint32(0xE7) << u"RightCommand"_s;
        QTest::newRow("no event") << quint32(0x00) << QString();
        QTest::newRow("roll-over error") << quint32(0x01) << QString();
        QTest::newRow("keypad 1") << quint32(0x59) << QString();
        // The low 16 bits are 0x0004, the usage of A. Cut down to 16 bits, the value would wrongly
        // be recorded as A.
        QTest::newRow("above 16 bits") << quint32(0x10004) << QString();
    }

    void hidUsagesAreNamedAsTheirKeys()
    {
        QFETCH(quint32, usage);
        QFETCH(QString, name);
        Posts recorded(m_sim->notificationCenter(), kKeyRecordedKeyNotification);
        Posts keysChanged(m_sim->notificationCenter(), kKeyRecorderKeysChangedNotification);
        KeyRecorder &recorder = KeyRecorder::shared();
        recorder.recordKeyEvent(usage, true); // not recording: nothing
        recorder.startRecording();
        // A release adds nothing, and the second press below finds the name already in the list,
        // so one entry and one notification remain.
        recorder.recordKeyEvent(usage, false);
        recorder.recordKeyEvent(usage, true);
        recorder.recordKeyEvent(usage, true);
        m_sim->simQueue().runUntilIdle();
        const QStringList expected = name.isEmpty() ? QStringList() : QStringList{name};
        QCOMPARE(recorder.keys(), expected);
        QCOMPARE(recorded.count(), int(expected.size()));
        if (!name.isEmpty()) {
            QCOMPARE(recorded.payloads().first().value(u"key"_s), QVariant(name));
            QCOMPARE(recorded.payloads().first().value(u"keys"_s).toStringList(), expected);
        }
        // HID usages only extend the recorder's list. Even after the queue has run, they announce
        // no combination and leave the stored last combination unwritten.
        QCOMPARE(keysChanged.count(), 0);
        QVERIFY(!m_sim->simDefaults().contains(kLastRecordedKeysDefaultsKey));
    }

    void keyNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("letter") << 0 << u"A"_s << u"KeyRecorder - 字母按键: 0 -> A"_s;
        QTest::newRow("F5") << 96 << u"F5"_s << u"KeyRecorder - 特殊按键: 96 -> F5"_s;
        QTest::newRow("grave accent") << 50 << u"`"_s << u"KeyRecorder - 数字或符号按键: 50 -> `"_s;
        QTest::newRow("unknown") << 200 << u"Key200"_s << u"KeyRecorder - 未识别的按键: 200"_s;
        QTest::newRow("volume up") << 72 << u"Key72"_s << u"KeyRecorder - 未识别的按键: 72"_s;
    }

    void keyNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, line);
        // Must come before the lookup, because the line is written only while key logging is on.
        // The whole console is compared, so one lookup has to write exactly one line.
        m_sim->simConsole().setKeyLogging(true);
        QCOMPARE(KeyRecorder::keyName(quint16(code)), name);
        QCOMPARE(m_sim->simConsole().lines(), QStringList{line});
    }

    // The tap fires on names, so the names both tables give must be the same.
    void namesSharedWithTheTapAgree()
    {
        int shared = 0;
        // The counter is an int because a quint16 would wrap from 0xFFFF to 0 and the loop would
        // never end.
        for (int code = 0; code <= 0xFFFF; ++code) {
            const QString *tapName = KeyNames::keyName(quint16(code));
            const QString name = KeyRecorder::keyName(quint16(code));
            // Codes that only one table names are skipped. The recorder's fallback is recognised
            // by its prefix, as in Key200.
            if (!tapName || name.startsWith(u"Key"_s))
                continue;
            ++shared;
            QCOMPARE(name, *tapName);
        }
        // Pins the number of names compared, so that one dropped from either table fails here
        // instead of just being skipped.
        QCOMPARE(shared, 65);
        QVERIFY(!KeyNames::keyName(96)); // F5 records but never fires
        QVERIFY(KeyRecorder::isModifierName(u"rightSHIFT"_s));
        QVERIFY(!KeyRecorder::isModifierName(u"CapsLock"_s));
    }

    void keysStayOffTheConsoleUnlessAskedFor()
    {
        KeyRecorder &recorder = KeyRecorder::shared();
        const auto session = [&] {
            m_sim->simConsole().takeLines();
            recorder.startRecording();
            // The list goes from Command to Command, P and then, as gd96 carries no flags, to F5
            // alone.
            play(*m_sim, u"f:c dP:c gd96"_s);
            // A usage is appended and replaces nothing: F5 becomes F5, A, the list in the stop
            // line below.
            recorder.recordKeyEvent(0x04, true);
            recorder.stopRecording();
            return m_sim->simConsole().takeLines();
        };
        const QStringList quiet = session();
        // The start line names no key and is written either way. The stop line lists the recorded
        // keys, so it is held back.
        QCOMPARE(quiet, QStringList{u"KeyRecorder - 开始录制按键"_s});

        m_sim->simConsole().setKeyLogging(true);
        const QStringList logged = session();
        // 35 is the key code of P, and 1048576 is 0x100000, the flag bit for Command.
        for (const QString &line : {u"KeyRecorder - 处理按键事件: 类型=10, 键码=35, 修饰键=1048576"_s,
                 u"KeyRecorder - 当前按下的所有键: [\"Command\", \"P\"]"_s,
                 u"KeyRecorder - 更新按键列表: [\"Command\"] -> [\"Command\", \"P\"]"_s,
                 u"KeyRecorder - 记录按键事件: keyCode=4, isPressed=true"_s, u"KeyRecorder - 添加按键: A"_s,
                 u"KeyRecorder - 停止录制按键，已录制: [\"F5\", \"A\"]"_s,
                 u"KeyRecorder - 本地监视器捕获事件: 12"_s, u"KeyRecorder - 本地监视器捕获事件: 10"_s,
                 u"KeyRecorder - 全局监视器捕获事件: 10"_s})
            QVERIFY2(logged.contains(line), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(KeyRecorderTest)
#include "keyrecordertest.moc"
