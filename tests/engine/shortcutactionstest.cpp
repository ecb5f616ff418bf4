#include "enginetestsupport.h"

#include "engine/shortcutactionrunner.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "engine/volumecontrolservice.h"
#include "platform/console.h"
#include "platform/power.h"

#include <QTest>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;
using EngineTest::play;
using EngineTest::Posts;

class ShortcutActionsTest : public QObject
{
    Q_OBJECT

private:
    // Null until init() has run, and not deleted by this class.
    SimPlatform *m_sim = nullptr;

    // Replaces the service's whole list with one shortcut, so callers can reach it as
    // shortcuts().first(). The id is fixed at S1 because the notification payload is compared
    // against it.
    ShortcutService &serviceWith(const ShortcutAction &action, qint64 usageCount = 0, bool enabled = true)
    {
        ShortcutService &service = ShortcutService::shared();
        Shortcut s;
        s.id = u"S1"_s;
        s.keys = {u"Command"_s, u"J"_s};
        s.action = action;
        s.usageCount = usageCount;
        s.isEnabled = enabled;
        service.setShortcuts({s});
        return service;
    }

    // Returns the console lines that belong to the given work. The first takeLines() throws away
    // what the setup printed, and the one-second advance lets queued work and the 10 ms key-up
    // finish before the lines are read.
    QStringList linesAfter(const std::function<void()> &work)
    {
        m_sim->simConsole().takeLines();
        work();
        m_sim->simQueue().advance(1.0);
        return m_sim->simConsole().takeLines();
    }

private slots:
    // QTest calls this before each test function and before each data row, so a row starts from a
    // newly installed platform. The tests rely on that when they compare whole lists of opened
    // addresses, sounds or requests.
    void init() { m_sim = &SimPlatform::install(); }

    // Pins the order of a firing: the new count reaches the list, then the shortcut is announced
    // as executed, then the statistics record it, and the application opens after the
    // announcement. With a starting count of 4, the list, the payload and the stored JSON must all
    // say 5.
    void firingCountsStoresAndAnnouncesBeforeTheActionRuns()
    {
        ShortcutService &service
            = serviceWith(ShortcutAction::openApplication(u"/usr/share/applications/x.desktop"_s), 4);
        QStringList order;
        NotificationCenter &center = m_sim->notificationCenter();
        QVariantMap executed;
        center.addObserver(
            kShortcutsChangedNotification, [&](const QVariantMap &) { order.append(u"changed"_s); });
        center.addObserver(kShortcutExecutedNotification, [&](const QVariantMap &info) {
            order.append(u"executed"_s);
            executed = info;
            // Inside a lambda a failing QVERIFY marks the test as failed but returns from the
            // lambda alone. The order and the payload are therefore saved first, so the
            // comparisons further down still have them.
            QVERIFY(m_sim->simWorkspace().openedApplications().isEmpty());
        });
        QObject::connect(&ShortcutStats::shared(), &ShortcutStats::usageRecordsChanged, this,
            [&] { order.append(u"recorded"_s); });

        service.startMonitoring();
        play(*m_sim, u"dJ:c"_s);
        QVERIFY(order.isEmpty()); // nothing runs inside the tap
        m_sim->simQueue().runUntilIdle();

        QCOMPARE(order, (QStringList{u"changed"_s, u"executed"_s, u"recorded"_s}));
        QCOMPARE(executed, (QVariantMap{{u"shortcutId"_s, u"S1"_s}, {u"usageCount"_s, qint64(5)}}));
        QCOMPARE(service.shortcuts().first().usageCount, qint64(5));
        // Nothing in this test calls saveShortcuts(), so finding the new count in the defaults
        // shows that the firing itself stores the list.
        QVERIFY(m_sim->simDefaults().data(kShortcutsDefaultsKey)->contains("\"usageCount\":5"));
        QCOMPARE(ShortcutStats::shared().usageRecords().size(), 1);
        QCOMPARE(
            m_sim->simWorkspace().openedApplications(), QStringList{u"/usr/share/applications/x.desktop"_s});
    }

    // Adding 1 to the largest qint64 would be signed overflow, which is undefined in C++. The
    // count has to stay at the maximum, both in the list and in the announced payload.
    void usageCountSaturates()
    {
        ShortcutService &service = serviceWith(
            ShortcutAction::systemAction(SystemActionType::brightnessUp), std::numeric_limits<qint64>::max());
        Posts executed(m_sim->notificationCenter(), kShortcutExecutedNotification);
        service.executeShortcut(service.shortcuts().first());
        QCOMPARE(service.shortcuts().first().usageCount, std::numeric_limits<qint64>::max());
        QCOMPARE(executed.payloads().first().value(u"usageCount"_s).toLongLong(),
            std::numeric_limits<qint64>::max());
    }

    // Emptying the list between the match and the queue run separates the two halves of a firing.
    // The action still runs, from what was matched, but the id is no longer in the list, so there
    // is no count to raise, no announcement and no record.
    void shortcutDeletedAfterItMatchedStillRuns()
    {
        ShortcutService &service = serviceWith(ShortcutAction::openWebsite(u"https://example.org"_s), 2);
        Posts executed(m_sim->notificationCenter(), kShortcutExecutedNotification);
        service.startMonitoring();
        play(*m_sim, u"dJ:c"_s);
        service.setShortcuts({});
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(m_sim->simWorkspace().openedUrls(), QStringList{u"https://example.org"_s});
        QCOMPARE(executed.count(), 0);
        QVERIFY(ShortcutStats::shared().usageRecords().isEmpty());
        // setShortcuts() has been called twice by now, so this also shows that it does not write
        // to the defaults by itself. Callers that want the list kept must save it.
        QVERIFY(!m_sim->simDefaults().contains(kShortcutsDefaultsKey));
    }

    // A caller hands in an entry of the service's own list while a listener holds a second copy
    // of it and lets go of that copy at the change: counting the use must not leave the shortcut
    // being run pointing into a list that is gone.
    void entryOfTheOwnListRunsAfterAnotherCopyIsDropped()
    {
        ShortcutService &service = serviceWith(ShortcutAction::openWebsite(u"https://example.org/x"_s), 1);
        std::optional<QList<Shortcut>> held = service.shortcuts();
        connect(&service, &ShortcutService::shortcutsChanged, this, [&] { held.reset(); });
        service.executeShortcut(service.shortcuts().first());
        m_sim->simQueue().runUntilIdle();
        QVERIFY(!held);
        QCOMPARE(service.shortcuts().first().usageCount, qint64(2));
        QCOMPARE(m_sim->simWorkspace().openedUrls(), QStringList{u"https://example.org/x"_s});
    }

    // Calling executeShortcut directly skips key matching, so a disabled shortcut gets as far as
    // the action. The count goes from 0 to 1 before the enabled flag is looked at, and that flag
    // stops the opening alone.
    void disabledCopyIsCountedButDoesNothing()
    {
        ShortcutService &service
            = serviceWith(ShortcutAction::openWebsite(u"https://example.org"_s), 0, false);
        const QStringList lines = linesAfter([&] { service.executeShortcut(service.shortcuts().first()); });
        QCOMPARE(service.shortcuts().first().usageCount, qint64(1));
        QVERIFY(lines.contains(u"ShortcutService - 快捷键未启用，不执行操作"_s));
        QVERIFY(m_sim->simWorkspace().openedUrls().isEmpty());
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org/a?b=c#d"_s << true;
        QTest::newRow("http with port") << u"http://localhost:8080/"_s << true;
        QTest::newRow("no scheme") << u"example.org"_s << false;
        QTest::newRow("no host") << u"https://"_s << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("local file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("other scheme") << u"ftp://example.org/x"_s << false;
        QTest::newRow("space in host") << u"https://exa mple.org"_s << false;
        QTest::newRow("option-like") << u"--help"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        ShortcutService &service = serviceWith(ShortcutAction::openWebsite(text), 1);
        const QStringList lines = linesAfter([&] { service.executeShortcut(service.shortcuts().first()); });
        // The address must arrive exactly as typed, query and fragment included, and a refused one
        // must leave the list empty.
        QCOMPARE(m_sim->simWorkspace().openedUrls(), opens ? QStringList{text} : QStringList());
        // The two lines exclude each other: a refused text logs the invalid-URL line and never the
        // success line, and the other way round.
        QCOMPARE(lines.contains(u"ShortcutService - 无效的URL: "_s + text), !opens);
        QCOMPARE(lines.contains(u"ShortcutService - 成功打开网站: "_s + text), opens);
        // Counted and recorded either way.
        QCOMPARE(service.shortcuts().first().usageCount, qint64(2));
    }

    void systemActionsPostTheirKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("keyCode"); // -1: posts nothing
        QTest::addColumn<quint64>("flags");
        // QTest checks that each streamed value has exactly the type of its column. The lambda's
        // parameters turn a plain 0 into quint64, and the action travels as an int that the test
        // casts back.
        const auto row = [](SystemActionType t, const char16_t *line, int code, quint64 flags) {
            QTest::newRow(qPrintable(ShortcutAction::rawValue(t)))
                << int(t) << QString::fromUtf16(line) << code << flags;
        };
        row(SystemActionType::showDesktop, u"ShortcutService - 显示桌面", 103, 0);
        row(SystemActionType::showLaunchpad, u"ShortcutService - 显示启动台", 118, 0);
        row(SystemActionType::showMissionControl, u"ShortcutService - 显示调度中心", 99, 0);
        // 0x140000 is the flags value of Control-Command-Q, the combination used again in
        // postedKeysNeverFireAShortcut().
        row(SystemActionType::lockScreen, u"ShortcutService - 锁定屏幕", 12, 0x140000);
        row(SystemActionType::screenshot, u"ShortcutService - 执行截图", 19, 0x120000);
        row(SystemActionType::screenRecording, u"ShortcutService - 切换屏幕录制", 21, 0x120000);
        row(SystemActionType::brightnessUp, u"ShortcutService - 增加屏幕亮度", 144, 0);
        row(SystemActionType::brightnessDown, u"ShortcutService - 降低屏幕亮度", 145, 0);
    }

    void systemActionsPostTheirKeys()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QFETCH(int, keyCode);
        QFETCH(quint64, flags);
        const auto action = SystemActionType(type);
        ShortcutService &service = serviceWith(ShortcutAction::systemAction(action));
        m_sim->simConsole().takeLines();
        service.executeShortcut(service.shortcuts().first());
        // The key-down goes out at once, the key-up 10 ms later, without blocking the queue.
        QCOMPARE(m_sim->simTaps().posted().size(), 1);
        // Stopping at 9 ms shows that the key-up is not early; the last millisecond brings the
        // total to 10 and must release it.
        m_sim->simQueue().advance(0.009);
        QCOMPARE(m_sim->simTaps().posted().size(), 1);
        m_sim->simQueue().advance(0.001);
        const QList<KeyEvent> posted = m_sim->simTaps().takePosted();
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).type, KeyEvent::Type::keyDown);
        QCOMPARE(posted.at(1).type, KeyEvent::Type::keyUp);
        for (const KeyEvent &e : posted) {
            QCOMPARE(int(e.keyCode), keyCode);
            QCOMPARE(e.flags, flags);
        }
        const QStringList lines = m_sim->simConsole().takeLines();
        const QString performed = u"ShortcutService - 执行系统操作: "_s + ShortcutAction::rawValue(action);
        // The "performing" line is printed twice for one action, and the action's own line must
        // follow the second directly. If the second stood at index 3, the action's line would have
        // to be first found at index 4.
        QCOMPARE(lines.count(performed), 2);
        QCOMPARE(lines.indexOf(line), lines.lastIndexOf(performed) + 1);
        QCOMPARE(lines.last(), u"ShortcutService - 按键模拟完成"_s);
    }

    // Control-Command-Q both fires the lock and is what the lock posts: it must fire once.
    void postedKeysNeverFireAShortcut()
    {
        ShortcutService &service = ShortcutService::shared();
        service.addShortcut(
            {u"Control"_s, u"Command"_s, u"Q"_s}, ShortcutAction::systemAction(SystemActionType::lockScreen));
        service.startMonitoring();
        Posts executed(m_sim->notificationCenter(), kShortcutExecutedNotification);
        play(*m_sim, u"dQ:ct uQ:ct"_s);
        // Two seconds leave ample time for the posted key-down and key-up to come back through the
        // tap. If they matched, the lock would post its keys again and the count would grow past
        // 1.
        m_sim->simQueue().advance(2.0);
        QCOMPARE(executed.count(), 1);
        // The posted keys went through the taps and on to the desktop unchanged.
        QList<KeyEvent> synthetic;
        for (const KeyEvent &e : m_sim->simTaps().delivered()) {
            if (e.synthetic)
                synthetic.append(e);
        }
        QCOMPARE(synthetic.size(), 2);
        QCOMPARE(synthetic.first().flags, quint64(0x140000));
    }

    void scriptsAndSleep()
    {
        ShortcutService &service = serviceWith(ShortcutAction::systemAction(SystemActionType::ejectDisks));
        QStringList lines = linesAfter([&] { service.executeShortcut(service.shortcuts().first()); });
        QVERIFY(lines.contains(u"ShortcutService - 弹出所有可移动磁盘"_s));
        // The script's line breaks are escaped: one line on the console.
        QVERIFY(lines.contains(Console::escaped(
            u"ShortcutService - 执行AppleScript: "_s + Power::kEjectDisksScript.left(50) + u"..."_s)));
        QVERIFY(lines.contains(u"ShortcutService - AppleScript执行成功，输出: 无输出"_s));

        lines = linesAfter([&] { ShortcutActionRunner::sleepSystem(); });
        QVERIFY(lines.contains(u"ShortcutService - 成功执行睡眠命令"_s));
        // The fallback only when the request could not be made at all.
        m_sim->simPower().setSleepUnavailable(u"no login manager"_s);
        lines = linesAfter([&] { ShortcutActionRunner::sleepSystem(); });
        QVERIFY(lines.contains(u"ShortcutService - 执行睡眠命令失败: no login manager"_s));
        QCOMPARE(m_sim->simPower().requests(),
            (QStringList{u"script:eject"_s, u"sleep"_s, u"sleep"_s, u"script:sleep"_s}));

        lines = linesAfter([&] { ShortcutActionRunner::runAppleScript(u"do shell script \"rm -rf ~\""_s); });
        QVERIFY(lines.contains(u"ShortcutService - 创建AppleScript对象失败"_s));
        QCOMPARE(m_sim->simPower().requests().size(), 4);
    }

    void volume_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<float>>("before"); // one run per value
        QTest::addColumn<QList<float>>("after");
        QTest::addColumn<int>("sounds");
        // A step is 0.1 and is clamped to the range 0 to 1: 0.95 up gives 1.0 rather than 1.05,
        // while 0.5 gives 0.6.
        QTest::newRow("up to the top")
            << int(SystemActionType::volumeUp) << QList<float>{0.95f, 0.5f} << QList<float>{1.0f, 0.6f} << 2;
        QTest::newRow("down to silence") << int(SystemActionType::volumeDown) << QList<float>{0.05f, 0.5f}
                                         << QList<float>{0.0f, 0.4f} << 2;
        // Mute works as a toggle without remembering the old level: 0.3 goes to 0, and from 0 it
        // returns to 0.5, not 0.3. It plays no sound, hence the 0.
        QTest::newRow("mute, then back to half")
            << int(SystemActionType::mute) << QList<float>{0.3f, 0.0f} << QList<float>{0.0f, 0.5f} << 0;
    }

    void volume()
    {
        QFETCH(int, type);
        QFETCH(QList<float>, before);
        QFETCH(QList<float>, after);
        QFETCH(int, sounds);
        for (qsizetype i = 0; i < before.size(); ++i) {
            m_sim->simAudio().setDeviceVolume(41, before.at(i));
            ShortcutActionRunner::performSystemAction(SystemActionType(type));
            QCOMPARE(m_sim->simAudio().deviceVolume(41), after.at(i));
        }
        QCOMPARE(m_sim->simAudio().sounds(), QList<int>(sounds, 1104));
    }

    void volumeFollowsTheDefaultDevice()
    {
        m_sim->simAudio().setDeviceVolume(41, 0.2f);
        ShortcutActionRunner::performSystemAction(SystemActionType::volumeUp);
        m_sim->simAudio().setDefaultDevice(52);
        m_sim->simAudio().setDeviceVolume(52, 0.7f);
        ShortcutActionRunner::performSystemAction(SystemActionType::volumeUp);
        QCOMPARE(m_sim->simAudio().deviceVolume(41), 0.3f);
        QCOMPARE(m_sim->simAudio().deviceVolume(52), 0.8f);

        // No device at all: every step says why, and the sound still plays.
        m_sim->simAudio().setDefaultDevice(0);
        const QStringList lines
            = linesAfter([&] { ShortcutActionRunner::performSystemAction(SystemActionType::volumeUp); });
        const QString status = QString::number(SimAudio::kNoDeviceStatus);
        QCOMPARE(lines.filter(u"失败"_s),
            (QStringList{u"获取默认输出设备失败: "_s + status, u"获取音量失败: "_s + status,
                u"获取默认输出设备失败: "_s + status, u"设置音量失败: "_s + status}));
        QCOMPARE(m_sim->simAudio().sounds().size(), 3);
    }

    void applicationResultsReachTheConsole()
    {
        QStringList lines = linesAfter([&] {
            ShortcutActionRunner::openApplication(u"/usr/share/applications/org.example.Editor.desktop"_s);
        });
        QVERIFY(lines.contains(u"ShortcutService - 成功打开应用程序: org.example.Editor.desktop"_s));
        m_sim->simWorkspace().setFailure(u"No such application"_s);
        lines = linesAfter([&] { ShortcutActionRunner::openApplication(u"/nowhere"_s); });
        QVERIFY(lines.contains(u"ShortcutService - 打开应用程序失败: No such application"_s));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(ShortcutActionsTest)
#include "shortcutactionstest.moc"
