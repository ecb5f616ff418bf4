/*
 * Exercises the path from key events to shortcuts that run: scripts feed events to the simulated
 * taps, the service collects held keys, and a matching shortcut opens a URL through the queue.
 * Each shortcut's URL ends in its own key names, so the opened URLs tell which ones ran and how
 * often. Shortcuts are set up and monitoring is started before a script is played. Other tests
 * compare the lookup index with a plain walk over the list, and check console privacy, status
 * posts, the permission alert and the keyboard notifications that start and stop monitoring.
 */
#include "enginetestsupport.h"

#include "devices/keyboardservice.h"
#include "engine/shortcutindex.h"
#include "engine/shortcutservice.h"
#include "platform/alerts.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using EngineTest::play;
using EngineTest::Posts;

// The scripts read as steps: d, u and r press, release and repeat a key, w waits for a number of
// seconds, and the letters after a colon are the modifiers the event carries, c for Command and s
// for Shift.
class ShortcutTapTest : public QObject
{
    Q_OBJECT

private:
    SimPlatform *m_sim = nullptr;

    // Adds one shortcut per key set, with the names joined by "+" as the last part of its URL,
    // then starts monitoring. `fired()` depends on that form.
    ShortcutService &monitoringService(const QList<QStringList> &keySets = {})
    {
        ShortcutService &service = ShortcutService::shared();
        for (const QStringList &keys : keySets)
            service.addShortcut(
                keys, ShortcutAction::openWebsite(u"https://example.org/"_s + keys.join(u'+')));
        service.startMonitoring();
        return service;
    }

    // The key sets of the shortcuts that ran, in order.
    QStringList fired()
    {
        // Actions wait in the queue, so it has to be run empty before the opened URLs are
        // complete.
        m_sim->simQueue().runUntilIdle();
        QStringList keys;
        // Takes the text after the last slash, for example "Command+C". A shortcut that ran twice
        // appears twice.
        for (const QString &url : m_sim->simWorkspace().openedUrls())
            keys.append(url.section(u'/', -1));
        return keys;
    }

private slots:
    void init() { m_sim = &SimPlatform::install(); }

    // `held` is the set left after the script and `fired` what ran. A press up to and including
    // 0.3 s after the previous one joins the held keys; a longer gap empties the set first.
    void heldKeysFollowTheTimingRule_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("fired");
        QTest::newRow("0.2 s apart: one combination")
            << u"dA w0.2 dB"_s << QStringList{u"A"_s, u"B"_s} << QStringList();
        QTest::newRow("exactly 0.3 s: still one")
            << u"dA w0.3 dB"_s << QStringList{u"A"_s, u"B"_s} << QStringList();
        QTest::newRow("0.4 s: starts afresh") << u"dA w0.4 dB"_s << QStringList{u"B"_s} << QStringList();
        // Command comes from the modifiers of the C event, so the time it was held before does not
        // matter. Nothing is held afterwards, because a firing clears the set.
        QTest::newRow("Command held 2 s, then C")
            << u"w2 dC:c"_s << QStringList() << QStringList{u"Command+C"_s};
        // A and B are 0.4 s apart. If the unnamed key in the middle counted, both gaps would be
        // 0.2 s and A would still be held.
        QTest::newRow("unnamed key does not move the clock")
            << u"dA w0.2 d96 w0.2 dB"_s << QStringList{u"B"_s} << QStringList();
        // The release of X no longer carries Command, so both leave the set.
        QTest::newRow("Command released before C") << u"dX:c w0.1 uX"_s << QStringList() << QStringList();
        // The release of X still carries Command, so Command stays held, and Y follows soon enough
        // to join it.
        QTest::newRow("release of Command alone is not seen")
            << u"dX:c w0.1 uX:c w0.1 dY"_s << QStringList{u"Command"_s, u"Y"_s} << QStringList();
        // X and Y are pressed 0.4 s apart, which clears Command. The release at 0.2 s does not
        // restart the timing, or Command would still be there.
        QTest::newRow("... unless the gap clears it")
            << u"dX:c w0.2 uX:c w0.2 dY"_s << QStringList{u"Y"_s} << QStringList();
        // The first firing empties the set, but each repeat brings C and Command again and so
        // completes the combination anew.
        QTest::newRow("auto-repeat fires again")
            << u"dC:c w0.03 rC:c w0.03 rC:c"_s << QStringList()
            << QStringList{u"Command+C"_s, u"Command+C"_s, u"Command+C"_s};
        QTest::newRow("after a firing the set starts empty")
            << u"dC:c uC:c w0.1 dC:c"_s << QStringList() << QStringList{u"Command+C"_s, u"Command+C"_s};
        // The held set must equal the shortcut's keys exactly. Shift is one too many, so nothing
        // fires and all three keys stay held.
        QTest::newRow("Shift with Command: no shortcut")
            << u"dC:cs"_s << QStringList{u"C"_s, u"Command"_s, u"Shift"_s} << QStringList();
    }

    void heldKeysFollowTheTimingRule()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, held);
        QFETCH(QStringList, fired);
        const ShortcutService &service = monitoringService({{u"Command"_s, u"C"_s}});
        play(*m_sim, script);
        const QSet<QString> expected(held.cbegin(), held.cend());
        QCOMPARE(service.currentPressedKeys(), expected);
        // `this->` is needed because the fetched column `fired` hides the method of the same name.
        QCOMPARE(this->fired(), fired);
        // The tap only watches: every event left the chain as it came in.
        for (const KeyEvent &e : m_sim->simTaps().delivered())
            QVERIFY(!e.synthetic);
    }

    // `shortcuts` and `enabled` run in parallel, one flag per shortcut. `fired` names the winner
    // by its key names as written, which tells apart two shortcuts with the same set.
    void whichShortcutFires_data()
    {
        QTest::addColumn<QList<QStringList>>("shortcuts");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("fired");
        const QStringList cmdK{u"Command"_s, u"K"_s};
        // The event holds A beside the two modifiers, and a set of modifiers alone does not equal
        // that.
        QTest::newRow("modifiers only never fire") << QList<QStringList>{{u"Command"_s, u"Shift"_s}}
                                                   << QList<bool>{true} << u"dA:cs"_s << QStringList();
        QTest::newRow("disabled never fires")
            << QList<QStringList>{cmdK} << QList<bool>{false} << u"dK:c"_s << QStringList();
        // Events report the modifier as "Command" whichever side was pressed, so a shortcut naming
        // the right-hand key finds no match.
        QTest::newRow("right Command never held") << QList<QStringList>{{u"RightCommand"_s, u"K"_s}}
                                                  << QList<bool>{true} << u"dK:c"_s << QStringList();
        // The order of names within a shortcut does not matter, so both have the same set and the
        // position in the list decides.
        QTest::newRow("same set: the earlier one")
            << QList<QStringList>{{u"K"_s, u"Command"_s}, cmdK} << QList<bool>{true, true} << u"dK:c"_s
            << QStringList{u"K+Command"_s};
        QTest::newRow("same set, earlier disabled: the later one")
            << QList<QStringList>{{u"K"_s, u"Command"_s}, cmdK} << QList<bool>{false, true} << u"dK:c"_s
            << QStringList{u"Command+K"_s};
        // As a set the keys are Command and K. The URL still shows K twice, since it is built from
        // the names as given.
        QTest::newRow("repeated names count once")
            << QList<QStringList>{{u"Command"_s, u"K"_s, u"K"_s}} << QList<bool>{true} << u"dK:c"_s
            << QStringList{u"Command+K+K"_s};
    }

    void whichShortcutFires()
    {
        QFETCH(QList<QStringList>, shortcuts);
        QFETCH(QList<bool>, enabled);
        QFETCH(QString, script);
        QFETCH(QStringList, fired);
        ShortcutService &service = ShortcutService::shared();
        QList<Shortcut> list;
        // Builds the shortcuts by hand and sets them in one go, because a row needs control over
        // `isEnabled`.
        for (qsizetype i = 0; i < shortcuts.size(); ++i) {
            Shortcut s;
            s.id = QString::number(i);
            s.keys = shortcuts.at(i);
            s.action = ShortcutAction::openWebsite(u"https://example.org/"_s + s.keys.join(u'+'));
            s.isEnabled = enabled.at(i);
            list.append(s);
        }
        service.setShortcuts(list);
        service.startMonitoring();
        play(*m_sim, script);
        QCOMPARE(this->fired(), fired);
    }

    // The index must give the answer of the walk over the list on every list and held set.
    void indexAgreesWithTheListWalk()
    {
        // The fixed seed gives the same lists on each run, so a failing round can be reproduced.
        QRandomGenerator random(20261221);
        const QStringList vocabulary{u"Command"_s, u"Shift"_s, u"Option"_s, u"Control"_s, u"A"_s, u"B"_s,
            u"C"_s, u"RightShift"_s, u"F5"_s, u"Space"_s};
        // `bounded()` excludes its limit, hence the + 1: `pick(4)` returns 0 to 4 names. Names may
        // repeat and the list may be empty, so both cases reach the index.
        const auto pick = [&](int most) {
            QStringList keys;
            const int n = random.bounded(most + 1);
            for (int k = 0; k < n; ++k)
                keys.append(vocabulary.at(random.bounded(int(vocabulary.size()))));
            return keys;
        };
        for (int round = 0; round < 300; ++round) {
            QList<Shortcut> list;
            const int count = random.bounded(12);
            for (int i = 0; i < count; ++i) {
                Shortcut s;
                s.id = QString::number(i);
                s.keys = pick(4);
                // Leaves about one shortcut in four disabled, so the index often has to pass over
                // a match and find a later one.
                s.isEnabled = random.bounded(4) != 0;
                list.append(s);
            }
            ShortcutIndex index;
            index.rebuild(list);
            for (int probe = 0; probe < 20; ++probe) {
                // Shortcuts may still contain F5 while the held set may not, so some lists hold
                // shortcuts that cannot match.
                QStringList heldNames = pick(4);
                heldNames.removeAll(u"F5"_s); // the tap never holds a key it cannot name
                const std::optional<KeySet> held = KeySet::fromNames(heldNames);
                QVERIFY(held);
                // The walk serves as the reference. It gets the names back from the same `KeySet`,
                // so both sides start from an identical held set.
                QCOMPARE(index.firstFiring(*held), ShortcutIndex::firstFiringByWalk(list, held->names()));
            }
        }
    }

    // Typed keys must not show up in the console by default. The same kind of input is played
    // twice, first with key logging off and then on, so the second half proves that the phrases
    // searched for are the ones really written.
    void keystrokesStayOffTheConsoleUnlessAskedFor()
    {
        monitoringService({{u"Command"_s, u"P"_s}});
        // Discards the lines from adding shortcuts and starting, which would otherwise be mixed
        // with those of the script.
        m_sim->simConsole().takeLines();
        // Command+P matches a shortcut, and the pause of 1 s exceeds the 0.3 s limit, so the
        // messages about firing and about clearing the keys both have an occasion to appear.
        play(*m_sim, u"dP:c uP:c w1 dZ"_s);
        const QStringList quiet = m_sim->simConsole().takeLines();
        for (const QString &line : quiet) {
            QVERIFY2(!line.contains(u"keycode"_s) && !line.contains(u"\"Command\""_s)
                    && !line.contains(u"按键名称"_s) && !line.contains(u"触发快捷键"_s),
                qPrintable(line));
        }
        // Lines of every key event, even those that carry no key, are key lines too.
        QVERIFY(!quiet.contains(u"ShortcutService - 检查快捷键匹配..."_s));
        QVERIFY(!quiet.contains(u"ShortcutService - 时间间隔超过阈值，清空之前的按键状态"_s));

        // Takes effect on the running service; monitoring is not restarted.
        m_sim->simConsole().setKeyLogging(true);
        play(*m_sim, u"w1 dP:c"_s);
        const QStringList logged = m_sim->simConsole().takeLines();
        QVERIFY(logged.contains(
            u"ShortcutService - 按键事件: keycode=35, isKeyDown=true, sourceDeviceID=device_7"_s));
        QVERIFY(logged.contains(u"ShortcutService - 修饰键: [\"Command\"]"_s));
        QVERIFY(logged.contains(u"ShortcutService - 按键名称: P"_s));
        QVERIFY(logged.contains(u"ShortcutService - 检查快捷键匹配..."_s));
        QVERIFY(logged.contains(u"ShortcutService - 触发快捷键: Command+P"_s));
    }

    // Each real change of state posts once with the new state. Stopping a service that is not
    // running changes nothing and posts nothing.
    void startAndStopPostTheirStatus()
    {
        Posts status(m_sim->notificationCenter(), kShortcutMonitoringStatusChangedNotification);
        ShortcutService &service = ShortcutService::shared();
        service.stopMonitoring();
        QCOMPARE(status.count(), 0);
        service.startMonitoring();
        // Starting again while running stops first, so the posts are true, false, true. The old
        // tap must go as well, leaving one live tap instead of two.
        service.startMonitoring();
        QCOMPARE(status.count(), 3);
        QCOMPARE(status.payloads().at(1).value(u"isMonitoring"_s), QVariant(false));
        QCOMPARE(status.payloads().at(2).value(u"isMonitoring"_s), QVariant(true));
        QCOMPARE(m_sim->simTaps().liveTapCount(), 1);
        QCOMPARE(m_sim->simConsole().lines().last(), u"ShortcutService - 监控已启动，活动设备ID: 无"_s);
        service.stopMonitoring();
        QCOMPARE(m_sim->simTaps().liveTapCount(), 0);
        QVERIFY(!service.isMonitoring());
    }

    // The alert appears in two situations, without the permission and with it but without a
    // working tap. Response 1000 is the first button, which opens the settings, and 1001 the
    // second, whose label depends on the situation.
    void withoutPermissionTheAlertIsShown_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<int>("response");
        QTest::addColumn<QString>("secondButton");
        QTest::addColumn<int>("settingsOpened");
        QTest::newRow("no permission, open settings") << false << 1000 << u"稍后再说"_s << 1;
        QTest::newRow("no permission, later") << false << 1001 << u"稍后再说"_s << 0;
        QTest::newRow("permission but no tap, open settings") << true << 1000 << u"取消"_s << 1;
        QTest::newRow("permission but no tap, cancel") << true << 1001 << u"取消"_s << 0;
    }

    void withoutPermissionTheAlertIsShown()
    {
        QFETCH(bool, trusted);
        QFETCH(int, response);
        QFETCH(QString, secondButton);
        QFETCH(int, settingsOpened);
        m_sim->simTrust().setTrusted(trusted);
        // No tap can be created in any row, so the start fails whether or not permission was
        // given.
        m_sim->simTaps().setCanCreateTaps(false);
        m_sim->simAlerts().scriptResponses({response});
        ShortcutService &service = ShortcutService::shared();
        service.startMonitoring();
        QVERIFY(!service.isMonitoring());
        // The system's own prompt is requested only when the permission is missing.
        QCOMPARE(m_sim->simTrust().promptedChecks(), trusted ? 0 : 1);
        // The alert waits for the current work to finish.
        QVERIFY(m_sim->simAlerts().shown().isEmpty());
        m_sim->simQueue().runUntilIdle();
        QCOMPARE(m_sim->simAlerts().shown().size(), 1);
        const Alerts::Alert alert = m_sim->simAlerts().shown().first();
        QCOMPARE(alert.style, Alerts::Style::warning);
        QCOMPARE(alert.messageText, u"需要辅助功能权限"_s);
        QCOMPARE(alert.buttons, (QStringList{u"查看设置方法"_s, secondButton}));
        // The permission this system needs: the keyboards and /dev/uinput, through the input
        // group and the shipped udev rule, never another platform's settings.
        for (const QString &part : {u"/dev/uinput"_s, u"input 用户组"_s, u"70-tarnello-input.rules"_s})
            QVERIFY2(alert.informativeText.contains(part), qPrintable(alert.informativeText));
        QVERIFY(!alert.informativeText.contains(u"系统偏好设置"_s));
        // Two blank lines mean that the text for missing permission has three paragraphs.
        if (!trusted)
            QCOMPARE(alert.informativeText.count(u"\n\n"_s), 2);
        QCOMPARE(m_sim->simWorkspace().permissionSettingsOpened(), settingsOpened);
    }

    // The service follows the keyboard notifications by itself: the test never calls
    // `startMonitoring()`. The service has to be created first, since it must exist to receive the
    // posts.
    void keyboardNotificationsRestartMonitoring()
    {
        ShortcutService &service = ShortcutService::shared();
        NotificationCenter &center = m_sim->notificationCenter();
        center.post(kKeyboardMonitoringStartedNotification, {{u"deviceId"_s, u"bt_AA:BB"_s}});
        QVERIFY(service.isMonitoring());
        QCOMPARE(service.activeBluetoothDeviceId(), std::optional<QString>(u"bt_AA:BB"_s));
        // An id already set stays.
        center.post(kKeyboardMonitoringStartedNotification, {{u"deviceId"_s, u"hid_2"_s}});
        QCOMPARE(service.activeBluetoothDeviceId(), std::optional<QString>(u"bt_AA:BB"_s));

        // Created only now, so the status post of the first start is not in its count.
        Posts status(center, kShortcutMonitoringStatusChangedNotification);
        // A change without an id clears the active device but does not restart monitoring, so no
        // status is posted.
        center.post(kKeyboardDeviceChangedNotification); // no id: the remapping service's (none)
        QCOMPARE(service.activeBluetoothDeviceId(), std::nullopt);
        QCOMPARE(status.count(), 0);
        // A change that names a device restarts monitoring, which gives two posts, one for the
        // stop and one for the start.
        center.post(kKeyboardDeviceChangedNotification, {{u"deviceId"_s, u"hid_3"_s}});
        QCOMPARE(service.activeBluetoothDeviceId(), std::optional<QString>(u"hid_3"_s));
        QCOMPARE(status.count(), 2);
        center.post(kKeyboardMonitoringStoppedNotification);
        QVERIFY(!service.isMonitoring());
        // Clearing the device while stopped is logged, with 无 in place of an id, but must not
        // start monitoring.
        service.setActiveBluetoothDeviceId(std::nullopt);
        QCOMPARE(m_sim->simConsole().lines().last(), u"ShortcutService - 设置活动蓝牙设备ID: 无"_s);
        QVERIFY(!service.isMonitoring());
    }
};

QTEST_GUILESS_MAIN(ShortcutTapTest)
#include "shortcuttaptest.moc"
