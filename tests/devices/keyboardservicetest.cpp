/*
 * Feeds stored mapping tables and key events to KeyboardService on a simulated platform, then
 * compares the events that come out of its tap, the notices and the console lines. The table is
 * read when shared() first builds the service, so a test stores it before that call. An injected
 * key is remapped at once if a device is active and its table has the code, while the state notice
 * waits in the main queue until runUntilIdle(). Tap start and stop notices are posted directly,
 * without a queue turn. The same service also follows the start and stop notices of the input
 * watch.
 */
#include "devices/keyboardservice.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Mappings = KeyboardService::DeviceMappings;

// Every post of every notification, in order.
class Traffic
{
public:
    // Listens to the centre's own signal instead of naming notifications, so posts under
    // unexpected names are recorded too.
    explicit Traffic(NotificationCenter &center)
    {
        QObject::connect(&center, &NotificationCenter::posted, &m_context,
            [this](const QString &name, const QVariantMap &info) {
                posts.append({name, info});
            });
    }
    // Keeps the posting order and removes nothing, so counts run from the moment the object was
    // made.
    [[nodiscard]] QList<QVariantMap> of(const QString &name) const
    {
        QList<QVariantMap> found;
        for (const auto &[n, info] : posts) {
            if (n == name)
                found.append(info);
        }
        return found;
    }
    QList<std::pair<QString, QVariantMap>> posts;

private:
    // Ties the connection to this object's life. Members are destroyed in reverse order, so this
    // one goes first and disconnects the lambda before posts is gone.
    QObject m_context;
};

// Timestamp and synthetic mark keep their defaults, which lets a test compare an event that passed
// through unchanged with a freshly built one.
KeyEvent key(KeyEvent::Type type, quint16 code, quint64 flags = 0, bool autorepeat = false)
{
    KeyEvent event;
    event.type = type;
    event.keyCode = code;
    event.flags = flags;
    event.autorepeat = autorepeat;
    event.sourceStateId = 8;
    return event;
}

// Codes are stored as decimal text on both sides, the form the loader accepts; a number in place
// of a replacement voids the whole table.
QVariantMap table(std::initializer_list<std::pair<QString, QString>> pairs)
{
    QVariantMap map;
    for (const auto &[source, replacement] : pairs)
        map.insert(source, replacement);
    return map;
}

} // namespace

class KeyboardServiceTest : public QObject
{
    Q_OBJECT

private:
    SimPlatform *m_sim = nullptr;

    // A service whose stored table maps 0 to 11 (and a modifier, 56, to 1) on "hid_A", and 0 to
    // 12 on "bt_c".
    KeyboardService &runningService(const std::optional<QString> &active = u"hid_A"_s)
    {
        // Has to come before shared(), so a test may call this only while its platform has no
        // service yet. The final queue run clears what start-up left waiting, and a Traffic made
        // afterwards sees only the test's own posts.
        m_sim->simDefaults().setObject(kKeyboardMappingsDefaultsKey,
            QVariantMap{{u"hid_A"_s, table({{u"0"_s, u"11"_s}, {u"56"_s, u"1"_s}})},
                {u"bt_c"_s, table({{u"0"_s, u"12"_s}})}});
        KeyboardService &service = KeyboardService::shared();
        service.setActiveDevice(active);
        service.startEventTap();
        m_sim->simQueue().runUntilIdle();
        return service;
    }

private slots:
    void init() { m_sim = &SimPlatform::install(); }
    void cleanup() { Platform::uninstall(); }

    void parseKeyCode_data();
    void parseKeyCode();
    void loadKeyMappings_data();
    void loadKeyMappings();
    void tableLinesFollowTheKeyLoggingGate();
    void remapsMappedKeysOnly();
    void setActiveDevice_data();
    void setActiveDevice();
    void followsTheInputWatch();
    void tapRefused();
    void tapSwitchedOffBySystem();
};

// A leading sign is allowed if the result lies in 0 to 65535: "+7" gives 7 and "-0" gives 0, but
// "-1" and "65536" do not read. Spaces, hex, exponents and digits outside ASCII are refused.
void KeyboardServiceTest::parseKeyCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: does not read

    const std::pair<const char *, int> rows[] = {{"0", 0}, {"11", 11}, {"+7", 7}, {"007", 7}, {"-0", 0},
        {"-000", 0}, {"65535", 65535}, {"65536", -1}, {"99999999999999999999", -1}, {"-1", -1}, {"", -1},
        {"+", -1}, {"-", -1}, {"+-0", -1}, {" 7", -1}, {"7 ", -1}, {"0x1", -1}, {"1e3", -1}, {"٣", -1}};
    // The text doubles as the row name, and the empty one needs a name of its own.
    for (const auto &[text, code] : rows)
        QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << code;
}

void KeyboardServiceTest::parseKeyCode()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    const std::optional<quint16> read = KeyboardService::parseKeyCode(text);
    // A quint16 can never be -1, so that value is free to stand for "no result".
    QCOMPARE(read ? int(*read) : -1, code);
}

// Two kinds of bad data are told apart. Text that is not a code costs only its own pair, while a
// value of the wrong type anywhere discards every device's table.
void KeyboardServiceTest::loadKeyMappings_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<Mappings>("mappings");

    QTest::newRow("absent") << QVariant() << false << Mappings{};
    // Of the three pairs for "hid_A" only 0 to 11 reads: "x" fails as a replacement and "-2" as a
    // source. "bt_b" loses its one pair but stays as a device with an empty table.
    QTest::newRow("pairs that do not read are passed over")
        << QVariant(QVariantMap{{u"hid_A"_s, table({{u"0"_s, u"11"_s}, {u"1"_s, u"x"_s}, {u"-2"_s, u"3"_s}})},
               {u"bt_b"_s, table({{u"x"_s, u"1"_s}})}})
        << true << Mappings{{u"hid_A"_s, {{0, 11}}}, {u"bt_b"_s, {}}};
    // The mappings come out the same as for "absent", but this one counts as loaded and is
    // announced.
    QTest::newRow("empty dictionary") << QVariant(QVariantMap{}) << true << Mappings{};
    QTest::newRow("one device entry a number voids the table")
        << QVariant(QVariantMap{{u"hid_A"_s, table({{u"0"_s, u"11"_s}})}, {u"bad"_s, qint64(5)}}) << false
        << Mappings{};
    QTest::newRow("a replacement a number voids the table") << QVariant(
        QVariantMap{{u"hid_A"_s, table({{u"0"_s, u"11"_s}})}, {u"bt_b"_s, QVariantMap{{u"1"_s, qint64(2)}}}})
                                                            << false << Mappings{};
    QTest::newRow("an array") << QVariant(QVariantList{QVariantMap{}}) << false << Mappings{};
    QTest::newRow("a string") << QVariant(u"0=11"_s) << false << Mappings{};
}

void KeyboardServiceTest::loadKeyMappings()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, loaded);
    QFETCH(Mappings, mappings);
    // An invalid QVariant stands for the missing key, so nothing is written.
    if (stored.isValid())
        m_sim->simDefaults().setObject(kKeyboardMappingsDefaultsKey, stored);
    // In place before shared() builds the service, so that a post made too early, during loading,
    // would be caught.
    Traffic traffic(m_sim->notificationCenter());
    const KeyboardService &service = KeyboardService::shared();
    QCOMPARE(service.deviceMappings(), mappings);
    // The "nothing found" line covers a rejected table as well as a missing one.
    QCOMPARE(m_sim->simConsole().lines().contains(u"KeyboardService - 没有找到保存的按键映射"_s), !loaded);
    // Announced a turn later, and only for a table that loaded.
    QVERIFY(traffic.of(kKeyMappingChangedNotification).isEmpty());
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(traffic.of(kKeyMappingChangedNotification).size(), loaded ? 1 : 0);
}

void KeyboardServiceTest::tableLinesFollowTheKeyLoggingGate()
{
    // "7" and "07" are one source code: one of the two replacements stays.
    m_sim->simDefaults().setObject(kKeyboardMappingsDefaultsKey,
        QVariantMap{
            {u"hid_\"A\""_s, table({{u"7"_s, u"1"_s}, {u"07"_s, u"2"_s}})}, {u"bt_b"_s, QVariantMap{}}});
    // Must be set before shared(), since the lines under test are written while the service is
    // being built.
    m_sim->simConsole().setKeyLogging(true);
    const KeyboardService &service = KeyboardService::shared();
    const quint16 kept = service.deviceMappings().value(u"hid_\"A\""_s).value(7);
    QVERIFY(kept == 1 || kept == 2);
    // The raw data line shows both "07" and "7"; the lines after it show the single code 7 with
    // whichever replacement stayed. Devices and keys appear in sorted order, and quotes inside an
    // id are escaped.
    QCOMPARE(m_sim->simConsole().takeLines(),
        QStringList({u"KeyboardService - 开始加载按键映射"_s,
            uR"(KeyboardService - 读取到映射数据: ["bt_b": [:], "hid_\"A\"": ["07": "2", "7": "1"]])"_s,
            u"KeyboardService - 加载映射: 设备[hid_\"A\"] 7 -> "_s + QString::number(kept),
            uR"(KeyboardService - 完成加载按键映射，当前映射: ["bt_b": [:], "hid_\"A\"": [7: )"_s
                + QString::number(kept) + u"]]"_s}));

    // Without key logging no line shows a code.
    SimPlatform &sim = SimPlatform::install();
    // The new platform starts with key logging off and has its own defaults and console, so the
    // table must be stored again.
    m_sim = &sim;
    sim.simDefaults().setObject(
        kKeyboardMappingsDefaultsKey, QVariantMap{{u"hid_A"_s, table({{u"0"_s, u"11"_s}})}});
    (void)KeyboardService::shared();
    // Compares the whole list, so an extra line of any kind fails, not only one with a code in it.
    QCOMPARE(sim.simConsole().lines(), QStringList{u"KeyboardService - 开始加载按键映射"_s});
}

void KeyboardServiceTest::remapsMappedKeysOnly()
{
    KeyboardService &service = runningService();
    SimEventTaps &taps = m_sim->simTaps();
    Traffic traffic(m_sim->notificationCenter());
    const quint64 shift = KeyEvent::kFlagShift;

    // Moves the clock off zero so that the time stamped on a remapped event can be recognised.
    m_sim->simQueue().advance(2.5);
    taps.inject(key(KeyEvent::Type::keyDown, 0, shift));
    taps.inject(key(KeyEvent::Type::keyDown, 0, shift, true));
    taps.inject(key(KeyEvent::Type::keyUp, 0, shift));
    taps.inject(key(KeyEvent::Type::keyDown, 1));
    // A table entry for a modifier's code changes nothing; nor are keys this process posted
    // remapped.
    taps.inject(key(KeyEvent::Type::keyDown, 56));
    KeyEvent posted = key(KeyEvent::Type::keyDown, 0);
    posted.synthetic = true;
    posted.sourceStateId = 0;
    taps.inject(posted);

    const QList<KeyEvent> &out = taps.delivered();
    // Six events in and six out: the tap neither swallows a key nor adds one.
    QCOMPARE(out.size(), 6);
    const KeyEvent::Type types[] = {KeyEvent::Type::keyDown, KeyEvent::Type::keyDown, KeyEvent::Type::keyUp};
    // A remapped key gets a new code, time and source state, but keeps its type, flags and
    // autorepeat mark; only the second of the three is a repeat.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(out[i].type, types[i]);
        QCOMPARE(out[i].keyCode, quint16(11));
        QCOMPARE(out[i].flags, shift);
        QCOMPARE(out[i].autorepeat, i == 1);
        QCOMPARE(out[i].timestamp, 2.5);
        QCOMPARE(out[i].sourceStateId, KeyboardService::kHidSystemStateId);
    }
    // Compared whole: events that are not remapped keep their original timestamp and source state.
    QCOMPARE(out[3], key(KeyEvent::Type::keyDown, 1));
    QCOMPARE(out[4], key(KeyEvent::Type::keyDown, 56));
    QCOMPARE(out[5], posted);

    // One state post per event that passed the gate, with the incoming code, queued.
    QVERIFY(traffic.of(kKeyboardStateChangedNotification).isEmpty());
    m_sim->simQueue().runUntilIdle();
    const QList<QVariantMap> states = traffic.of(kKeyboardStateChangedNotification);
    // Six events but five notices, since the synthetic key is left out. The modifier's key-down is
    // announced although its mapping is not applied.
    QCOMPARE(states.size(), 5);
    // The key here is "deviceID" with a capital D, unlike "deviceId" in the device notices.
    // QVariantMap keys are case-sensitive, so a reader of this notice must use this spelling.
    QCOMPARE(states[0],
        (QVariantMap{{u"keyCode"_s, quint32(0)}, {u"isPressed"_s, true}, {u"deviceID"_s, u"hid_A"_s}}));
    QCOMPARE(states[2].value(u"isPressed"_s), QVariant(false));
    QCOMPARE(states[3].value(u"keyCode"_s), QVariant(quint32(1)));
    QVERIFY(service.isMonitoring());
}

// Only a change to another real id while the tap runs restarts it. Clearing the id leaves the tap
// running, and a stopped service stays stopped.
void KeyboardServiceTest::setActiveDevice_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("newId"); // empty: none
    QTest::addColumn<bool>("restarts");

    QTest::newRow("same id while running") << true << u"hid_A"_s << false;
    QTest::newRow("new id while running") << true << u"bt_c"_s << true;
    QTest::newRow("none while running") << true << QString() << false;
    QTest::newRow("new id while stopped") << false << u"bt_c"_s << false;
}

void KeyboardServiceTest::setActiveDevice()
{
    QFETCH(bool, running);
    QFETCH(QString, newId);
    QFETCH(bool, restarts);
    KeyboardService &service = runningService();
    if (!running)
        service.stopEventTap();
    // A tap made earlier stands for the shortcut tap, after the remapping tap in the chain.
    QList<KeyEvent> seenAfter;
    SimEventTaps &taps = m_sim->simTaps();
    // Returns the event as it came, so this tap only records what reaches it.
    const EventTaps::TapId later = taps.createTap(0xC00, [&](KeyEvent::Type, const KeyEvent &event) {
        seenAfter.append(event);
        return std::optional(event);
    });
    taps.enableTap(later, true);
    // isMonitoring() reads true before and after a restart, so only a changed tap id reveals one.
    const EventTaps::TapId before = service.eventTap();
    Traffic traffic(m_sim->notificationCenter());

    const std::optional<QString> id = newId.isEmpty() ? std::nullopt : std::optional(newId);
    service.setActiveDevice(id);
    QCOMPARE(service.activeDeviceId(), id);
    // The device change is announced first, ahead of any stop and start notices from the restart.
    QCOMPARE(traffic.posts.first().first, u"KeyboardDeviceChanged"_s);
    // "No device" is sent as an explicit null value; a missing key would give an invalid QVariant
    // and fail here.
    QCOMPARE(
        traffic.posts.first().second.value(u"deviceId"_s), id ? QVariant(*id) : QVariant::fromValue(nullptr));
    QCOMPARE(traffic.of(kKeyboardServiceMonitoringStoppedNotification).size(), restarts ? 1 : 0);
    QCOMPARE(traffic.of(kKeyboardServiceMonitoringStartedNotification).size(), restarts ? 1 : 0);
    QCOMPARE(service.isMonitoring(), running);
    QCOMPARE(service.eventTap() != before, restarts);
    // One of these taps is the test's own. A restart must remove the old tap, or the count would
    // be 3.
    QCOMPARE(taps.liveTapCount(), running ? 2 : 1);

    // The new id's table applies at once, and the restarted tap is at the head again, so the
    // later tap sees its replacement; with no active device the gate refuses every key and
    // nothing is announced.
    m_sim->simConsole().takeLines();
    m_sim->simConsole().setKeyLogging(true);
    taps.inject(key(KeyEvent::Type::keyDown, 0));
    m_sim->simQueue().runUntilIdle();
    const bool gated = running && id;
    // Source code 0 becomes 11 for "hid_A" and 12 for "bt_c", and stays 0 when the service is
    // stopped or has no active device.
    const quint16 expected = !gated ? 0 : newId == u"hid_A"_s ? 11 : 12;
    QCOMPARE(taps.delivered().last().keyCode, expected);
    // Tells the chain order. Without a restart the test's tap is the newer one and sees the key
    // first, still as 0, even in the "same id" row where 11 is finally delivered. After a restart
    // the service's tap comes first, and this one sees 12.
    QCOMPARE(seenAfter.last().keyCode, quint16(restarts ? expected : 0));
    QCOMPARE(traffic.of(kKeyboardStateChangedNotification).size(), gated ? 1 : 0);
    // A stopped service has no tap to refuse the key, so the line is expected only while running
    // without an id.
    QCOMPARE(m_sim->simConsole().lines().contains(u"KeyboardService - 事件不来自蓝牙键盘，不处理"_s),
        running && !id);
}

void KeyboardServiceTest::followsTheInputWatch()
{
    // The watch's notices are posted by hand below, so no HID device or KeyboardDeviceService
    // takes part.
    KeyboardService &service = runningService();
    NotificationCenter &center = m_sim->notificationCenter();
    m_sim->simConsole().takeLines();

    // A new id while running: setActiveDevice makes the tap anew, the handler's own start
    // finds it running.
    center.post(u"KeyboardMonitoringStarted"_s, {{u"deviceId"_s, u"bt_c"_s}});
    QCOMPARE(service.activeDeviceId(), std::optional(u"bt_c"_s));
    const QStringList lines = m_sim->simConsole().takeLines();
    // One start line means one new tap; a second start by the handler would have logged it twice.
    QCOMPARE(lines.count(u"KeyboardService - 键盘事件监听已启动"_s), 1);
    QCOMPARE(lines.last(), u"KeyboardService - 已经在监控中，不需要重新启动"_s);

    // Stopping keeps the id; a start without a string id does nothing.
    center.post(u"KeyboardMonitoringStopped"_s, {{u"deviceId"_s, u"bt_c"_s}});
    QVERIFY(!service.isMonitoring());
    QCOMPARE(service.activeDeviceId(), std::optional(u"bt_c"_s));
    QCOMPARE(m_sim->simTaps().liveTapCount(), 0);
    center.post(u"KeyboardMonitoringStarted"_s, {{u"deviceId"_s, 7}});
    QVERIFY(!service.isMonitoring());
}

void KeyboardServiceTest::tapRefused()
{
    m_sim->simTaps().setCanCreateTaps(false);
    // The answer must be ready before the queue runs, because the alert is shown from there.
    m_sim->simAlerts().scriptResponses({Alerts::kFirstButtonResponse});
    KeyboardService &service = KeyboardService::shared();
    service.setActiveDevice(u"hid_A"_s);
    service.startEventTap();
    QVERIFY(!service.isMonitoring());
    QCOMPARE(
        m_sim->simConsole().lines().last(), u"KeyboardService - 创建事件监听失败，可能需要辅助功能权限"_s);
    // startEventTap() only queues the alert, so the caller gets control back before any dialog
    // appears.
    QVERIFY(m_sim->simAlerts().shown().isEmpty());
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(m_sim->simAlerts().shown().size(), 1);
    const Alerts::Alert &alert = m_sim->simAlerts().shown().first();
    QCOMPARE(alert.messageText, u"需要辅助功能权限"_s);
    QCOMPARE(alert.buttons, QStringList({u"查看设置方法"_s, u"取消"_s}));
    // The text must give the Linux steps: the uinput device, the input group and the rules file.
    // The check after it keeps out the "System Preferences" wording of another desktop.
    for (const QString &part : {u"/dev/uinput"_s, u"input 用户组"_s, u"70-tarnello-input.rules"_s})
        QVERIFY2(alert.informativeText.contains(part), qPrintable(alert.informativeText));
    QVERIFY(!alert.informativeText.contains(u"系统偏好设置"_s));
    // Follows from the scripted first button, "查看设置方法"; the second one is cancel.
    QCOMPARE(m_sim->simWorkspace().permissionSettingsOpened(), 1);
}

void KeyboardServiceTest::tapSwitchedOffBySystem()
{
    KeyboardService &service = runningService();
    Traffic traffic(m_sim->notificationCenter());
    // The service reacts inside this call; the checks below run without a queue turn.
    m_sim->simTaps().disableTap(service.eventTap(), KeyEvent::Type::tapDisabledByUserInput);
    // The dead tap is gone for good and the service says so.
    QVERIFY(!service.isMonitoring());
    QCOMPARE(service.eventTap(), EventTaps::TapId(0));
    QCOMPARE(m_sim->simTaps().liveTapCount(), 0);
    QCOMPARE(traffic.of(kKeyboardServiceMonitoringStoppedNotification).size(), 1);

    // Has to create a new tap, since the old id was dropped and cannot be enabled again.
    service.startEventTap();
    QVERIFY(service.isMonitoring());
    QCOMPARE(m_sim->simTaps().enabledTapCount(), 1);
    m_sim->simTaps().inject(key(KeyEvent::Type::keyDown, 0));
    // Still 11, so the active device and its table outlive the lost tap.
    QCOMPARE(m_sim->simTaps().delivered().last().keyCode, quint16(11));
}

QTEST_GUILESS_MAIN(KeyboardServiceTest)
#include "keyboardservicetest.moc"
