// Typing writes nothing to the console unless key logging is on: every line a key event causes,
// on every road a key takes through the program (the shortcut tap, the remapping tap, the
// recorder's monitors, the keyboard's HID values and the view model that hears them).

#include "devicetestsupport.h"

#include "../engine/enginetestsupport.h"
#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardservice.h"
#include "devices/keyboardviewmodel.h"
#include "engine/keyrecorder.h"
#include "engine/shortcutservice.h"
#include "platform/sim/simkeymonitors.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString kId = u"hid_k1"_s;
constexpr quint32 kKeyboardPage = 7;

// One road for key events and what it carries: "t" the session taps, "l" and "g" the local and
// global monitors, "h" the keyboard's HID values. Events are "dS:c" (key-down of S with
// Command), "uS" (key-up), "rS" (repeat), "f:s" (flags change), and for HID "d0x16" (usage).
struct Road
{
    QChar kind;
    QStringList events;
};
} // namespace

Q_DECLARE_METATYPE(Road)

class KeystrokeLinesTest : public QObject
{
    Q_OBJECT

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<KeyboardViewModel> m_model;
    Hid::DeviceRef m_keys = 0;

    // The whole program watching one keyboard that has a remapping table (A becomes B) and a
    // stored shortcut that the typing below never completes.
    void watchOneKeyboard()
    {
        m_sim->simDefaults().setObject(
            kKeyboardMappingsDefaultsKey, QVariantMap{{kId, QVariantMap{{u"0"_s, u"11"_s}}}});
        m_keys = m_sim->simHid().addDevice(
            DeviceTest::keyboard(u"Travel Keys"_s, u"Bluetooth"_s, {{u"SerialNumber"_s, u"k1"_s}}));
        HIDDeviceManager::shared().startScan();
        DeviceTest::settle(*m_sim);
        Shortcut shortcut;
        shortcut.id = u"s1"_s;
        shortcut.keys = {u"Command"_s, u"P"_s};
        shortcut.action = ShortcutAction::systemAction(SystemActionType::brightnessUp);
        ShortcutService::shared().setShortcuts({shortcut});
        m_model = std::make_unique<KeyboardViewModel>();
        DeviceTest::advance(*m_sim, 10.1);
        m_model->selectDevice(kId);
        DeviceTest::advance(*m_sim, 1.0);
        QVERIFY(KeyboardDeviceService::shared().isMonitoring());
        QVERIFY(KeyboardService::shared().isMonitoring());
        QVERIFY(ShortcutService::shared().isMonitoring());
    }

    void send(const Road &road, const QString &token)
    {
        const QChar kind = token.at(0);
        const QString key = token.mid(1).section(u':', 0, 0);
        quint64 flags = 0;
        for (QChar m : token.section(u':', 1))
            flags |= m == u'c' ? KeyEvent::kFlagCommand : m == u's' ? KeyEvent::kFlagShift : 0;
        if (road.kind == u'h') {
            bool ok = false;
            const quint32 usage = key.toUInt(&ok, 16);
            QVERIFY(ok);
            QVERIFY(m_sim->simHid().sendValue(m_keys, kKeyboardPage, usage, kind == u'd' ? 1 : 0));
        } else if (road.kind == u't') {
            KeyEvent event;
            event.type = kind == u'u' ? KeyEvent::Type::keyUp : KeyEvent::Type::keyDown;
            event.autorepeat = kind == u'r';
            event.keyCode = EngineTest::codeOf(key);
            event.flags = flags;
            event.sourceStateId = 7;
            m_sim->simTaps().inject(event);
        } else {
            KeyMonitors::Event event;
            event.type = kind == u'f' ? KeyMonitors::Event::Type::flagsChanged
                : kind == u'u'        ? KeyMonitors::Event::Type::keyUp
                                      : KeyMonitors::Event::Type::keyDown;
            event.autorepeat = kind == u'r';
            event.keyCode = key.isEmpty() ? 0 : EngineTest::codeOf(key);
            event.flags = flags;
            if (road.kind == u'l')
                m_sim->simKeyMonitors().injectLocal(event);
            else
                m_sim->simKeyMonitors().injectGlobal(event);
        }
        // What a key event queues (announcements, the recorder's next turn) belongs to it too.
        m_sim->simQueue().runUntilIdle();
    }

    QStringList type(const Road &road)
    {
        m_sim->simConsole().takeLines();
        for (const QString &token : road.events)
            send(road, token);
        return m_sim->simConsole().takeLines();
    }

private slots:
    void init() { m_sim = &SimPlatform::install(); }
    void cleanup()
    {
        if (SharedInstances::exists<KeyRecorder>())
            KeyRecorder::shared().stopRecording();
        m_model.reset();
    }
    void cleanupTestCase() { Platform::uninstall(); }

    void everyRoadIsQuietUnlessKeyLoggingIsOn_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QStringList>("logged"); // some of the lines key logging writes

        const Road tapKeys{u't', {u"dS"_s, u"uS"_s, u"dS:c"_s, u"rS:c"_s, u"uS:c"_s}};
        QTest::newRow("shortcut tap")
            << tapKeys << false
            << QStringList{u"ShortcutService - 事件源状态ID: 7"_s, u"ShortcutService - 检查快捷键匹配..."_s,
                   u"ShortcutService - 按键名称: S"_s};
        QTest::newRow("shortcut tap, an unnamed key") << Road{
            u't', {u"d96"_s, u"u96"_s}} << false << QStringList{u"ShortcutService - 未能识别的按键: 96"_s};
        QTest::newRow("shortcut tap, the gap clears the held keys")
            << Road{u't', {u"dS"_s, u"uS"_s}} << false
            << QStringList{u"ShortcutService - 时间间隔超过阈值，清空之前的按键状态"_s};
        QTest::newRow("remapping tap, a key without a mapping")
            << tapKeys << false
            << QStringList{u"KeyboardService - 事件源状态ID: 7"_s,
                   u"KeyboardService - 监控已启用，有活动设备ID，允许处理事件"_s,
                   u"KeyboardService - 没有找到映射，保持原始按键"_s};
        QTest::newRow("remapping tap, a remapped key")
            << Road{u't', {u"dA"_s, u"uA"_s}} << false
            << QStringList{
                   u"KeyboardService - 应用映射: 0 -> 11"_s, u"KeyboardService - 成功创建映射事件: 11"_s};
        QTest::newRow("recorder, local monitor")
            << Road{u'l', {u"f:c"_s, u"dS:c"_s, u"uS:c"_s, u"f:"_s}} << true
            << QStringList{u"KeyRecorder - 本地监视器捕获事件: 12"_s,
                   u"KeyRecorder - 本地监视器捕获事件: 10"_s,
                   u"KeyRecorder - 当前按下的所有键: [\"Command\", \"S\"]"_s};
        QTest::newRow("recorder, global monitor") << Road{u'g', {u"dS:c"_s, u"uS:c"_s}} << true
                                                  << QStringList{u"KeyRecorder - 全局监视器捕获事件: 10"_s,
                                                         u"KeyRecorder - 全局监视器捕获事件: 11"_s};
        QTest::newRow("HID value watch")
            << Road{u'h', {u"d0x16"_s, u"u0x16"_s, u"d0xE0"_s, u"u0xE0"_s}} << false
            << QStringList{u"KeyRecorder - 记录按键事件: keyCode=22, isPressed=true"_s,
                   u"KeyboardViewModel - 按键事件: keyCode=22, pressed=true"_s};
        QTest::newRow("HID value watch while recording")
            << Road{u'h', {u"d0x16"_s, u"u0x16"_s}} << true << QStringList{u"KeyRecorder - 添加按键: S"_s};
    }
    void everyRoadIsQuietUnlessKeyLoggingIsOn()
    {
        QFETCH(Road, road);
        QFETCH(bool, recording);
        QFETCH(QStringList, logged);
        watchOneKeyboard();
        if (recording)
            KeyRecorder::shared().startRecording();
        m_sim->simQueue().advance(1.0); // past the tap's window for keys held together

        QCOMPARE(type(road), QStringList());

        m_sim->simConsole().setKeyLogging(true);
        m_sim->simQueue().advance(1.0);
        const QStringList lines = type(road);
        for (const QString &line : logged)
            QVERIFY2(lines.contains(line), qPrintable(line + u"\n  not in:\n"_s + lines.join(u'\n')));
    }

    // One keystroke as Linux delivers it: the key-down through the taps and as a HID value,
    // then the key-up the same two ways.
    void aKeystrokeCostsNoConsoleBytes()
    {
        watchOneKeyboard();
        m_sim->simQueue().advance(1.0);
        const Road taps{u't', {}};
        const Road hid{u'h', {}};
        m_sim->simConsole().takeLines();
        send(taps, u"dS"_s);
        send(hid, u"d0x16"_s);
        send(taps, u"uS"_s);
        send(hid, u"u0x16"_s);
        qsizetype bytes = 0;
        for (const QString &line : m_sim->simConsole().takeLines())
            bytes += line.toUtf8().size() + 1;
        QCOMPARE(bytes, qsizetype(0));
    }
};

QTEST_GUILESS_MAIN(KeystrokeLinesTest)
#include "keystrokelinestest.moc"
