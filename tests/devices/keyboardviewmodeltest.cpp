#include "devicetestsupport.h"

#include "../engine/enginetestsupport.h"
#include "devices/keyboarddeviceservice.h"
#include "devices/keyboardservice.h"
#include "devices/keyboardviewmodel.h"
#include "engine/shortcutservice.h"
#include "platform/sim/simuserdefaults.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using DeviceTest::advance;
using DeviceTest::keyboard;
using DeviceTest::settle;
using EngineTest::Posts;

namespace {
// The id expected for the keyboard below: its serial number k1 with hid_ in front. Changing the
// serial in travelKeys() means changing this too.
const QString kId = u"hid_k1"_s;
const QString kName = u"Travel Keys"_s;

QVariantMap travelKeys() { return keyboard(kName, u"Bluetooth"_s, {{u"SerialNumber"_s, u"k1"_s}}); }

// Counts the list fetches by the line each one writes to the console. lines() leaves the text in
// place, so the result is a total for the installed platform, not since the last call.
int fetches(SimPlatform &sim)
{
    int count = 0;
    for (const QString &line : sim.simConsole().lines())
        count += line.startsWith(u"获取到设备列表: "_s) ? 1 : 0;
    return count;
}
} // namespace

class KeyboardViewModelTest : public QObject
{
    Q_OBJECT

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<KeyboardViewModel> m_model;
    Hid::DeviceRef m_keys = 0;

    // A keyboard that is there from the start, known to the discovery before the view model.
    void plugIn()
    {
        m_keys = m_sim->simHid().addDevice(travelKeys());
        // Scanned before a view model exists, so the keyboard reaches it through the first list
        // and not as a new connection. Being plugged in therefore does not select it, as
        // autoSelect() checks.
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
    }
    // The keyboard goes and comes back, each seen by a scan.
    void replug()
    {
        m_sim->simHid().removeDevice(m_keys);
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
        m_keys = m_sim->simHid().addDevice(travelKeys());
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
    }
    // Creates the view model and lets the first list come (at 10 s).
    void createAndList()
    {
        m_model = std::make_unique<KeyboardViewModel>();
        advance(*m_sim, 10.1);
    }
    // The keyboard listed, then reconnecting while nothing is selected: it becomes the selected one.
    void autoSelect()
    {
        plugIn();
        createAndList();
        // A failed check returns from this helper only and the calling test runs on, so tests that
        // depend on the selection check it again after the call.
        QVERIFY(!m_model->selectedDeviceId());
        replug();
        advance(*m_sim, 1.0);
    }

private slots:
    void init() { m_sim = &SimPlatform::install(); }
    // The view model must go while its platform is still installed. Left in the pointer, it would
    // outlive the platform that the next init() replaces.
    void cleanup() { m_model.reset(); }
    void cleanupTestCase() { Platform::uninstall(); }

    void listIsFetchedAtMostOncePerTenSeconds()
    {
        plugIn();
        m_model = std::make_unique<KeyboardViewModel>();
        m_model->refreshDeviceList(); // as the main window does when shown
        // The ten seconds run from the creation of the view model, so even the explicit refresh at
        // 0 s fetches nothing and the first fetch comes at 10.0 s.
        advance(*m_sim, 9.9);
        QCOMPARE(fetches(*m_sim), 0);
        QVERIFY(m_model->connectedDevices().isEmpty());
        advance(*m_sim, 0.1);
        QCOMPARE(fetches(*m_sim), 1);
        QCOMPARE(m_model->connectedDevices(), (QList<KeyboardViewModel::Device>{{kName, kId}}));
        QCOMPARE(m_model->connectionStatus().value(kId), KeyboardViewModel::ConnectionState::connected);
        advance(*m_sim, 9.9);
        QCOMPARE(fetches(*m_sim), 1);
        advance(*m_sim, 0.1);
        QCOMPARE(fetches(*m_sim), 2);
        advance(*m_sim, 10.0);
        QCOMPARE(fetches(*m_sim), 3);
    }

    // Real timers tick a little early or late: a refresh performed late must not make the next
    // tick, a few milliseconds short of 10 s after it, skip (that refreshed every 15 s).
    void aTickAFewMillisecondsShortStillRefreshes()
    {
        plugIn();
        m_model = std::make_unique<KeyboardViewModel>();
        advance(*m_sim, 10.001);
        QCOMPARE(fetches(*m_sim), 1);
        advance(*m_sim, 9.995); // 9.996 s after the refresh at 10.0 s
        // Plays the part of an early tick: 19.996 s less 10.0 s is 9.996 s, which must pass as a
        // full interval. The 20.0 s mark has not come yet, so the second fetch can only be this
        // call's.
        m_model->refreshDeviceList();
        QCOMPARE(fetches(*m_sim), 2);
        // Now at 24.996 s, having passed the 20.0 s mark only 4 ms after the last fetch. The
        // unchanged count covers a tick there as well as the call below.
        advance(*m_sim, 5.0);
        m_model->refreshDeviceList(); // 5 s later: still skipped
        QCOMPARE(fetches(*m_sim), 2);
    }

    void reconnectWhileNothingSelectedSelectsAndHandsTheIdOn()
    {
        autoSelect();
        QCOMPARE(m_model->selectedDeviceId(), kId);
        QCOMPARE(m_sim->userDefaults().string(kSelectedKeyboardDeviceIdDefaultsKey), kId);
        QCOMPARE(m_sim->userDefaults().string(kSelectedKeyboardDeviceNameDefaultsKey), kName);
        QCOMPARE(KeyboardService::shared().activeDeviceId(), kId);
        QCOMPARE(ShortcutService::shared().activeBluetoothDeviceId(), kId);
        QVERIFY(ShortcutService::shared().isMonitoring());
        QCOMPARE(KeyboardDeviceService::shared().monitoringDeviceID(), kId);
        QVERIFY(KeyboardDeviceService::shared().isMonitoring());
        QVERIFY(KeyboardService::shared().isMonitoring());
        // value() returns a copy, and the const reference keeps it alive to the end of the test.
        // The emptiness check comes first because last() needs a non-empty list.
        const auto &history = m_model->connectionHistory().value(kId);
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.last().state, KeyboardViewModel::ConnectionState::connected);
    }

    void listChangeKeepsTheSelectionByName_data()
    {
        QTest::addColumn<QList<KeyboardDeviceEntry>>("list");
        QTest::addColumn<QString>("selected"); // empty: cleared
        QTest::newRow("same keyboard, new id")
            << QList<KeyboardDeviceEntry>{{u"Other"_s, u"hid_o"_s}, {kName, u"hid_k2"_s}} << u"hid_k2"_s;
        QTest::newRow("gone") << QList<KeyboardDeviceEntry>{{u"Other"_s, u"hid_o"_s}} << QString();
        // The ids are the same as before, so this list counts as unchanged and the new name is not
        // taken up.
        QTest::newRow("same ids, other names") << QList<KeyboardDeviceEntry>{{u"Renamed"_s, kId}} << kId;
    }
    void listChangeKeepsTheSelectionByName()
    {
        QFETCH(QList<KeyboardDeviceEntry>, list);
        QFETCH(QString, selected);
        autoSelect();
        QCOMPARE(m_model->selectedDeviceId(), kId);
        m_model->applyDeviceList(list);
        settle(*m_sim);
        // No selection becomes an empty string here, to match the empty column of the row "gone".
        QCOMPARE(m_model->selectedDeviceId().value_or(QString()), selected);
        if (selected.isEmpty()) {
            QVERIFY(!m_sim->userDefaults().contains(kSelectedKeyboardDeviceIdDefaultsKey));
        } else {
            QCOMPARE(m_sim->userDefaults().string(kSelectedKeyboardDeviceIdDefaultsKey), selected);
            QCOMPARE(KeyboardService::shared().activeDeviceId(), selected);
        }
        if (selected == kId) // unchanged ids: the shown list keeps its names
            QCOMPARE(m_model->connectedDevices().first().name, kName);
    }

    void selectionSurvivesARestart()
    {
        autoSelect();
        QCOMPARE(m_model->selectedDeviceId(), kId);
        m_model.reset();
        // A new process over the same store.
        QVariantMap stored;
        // The store belongs to the platform, so its values are copied out before the next
        // install() replaces it.
        for (const QString &key : m_sim->userDefaults().keys())
            stored.insert(key, m_sim->userDefaults().object(key));
        m_sim = &SimPlatform::install();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            m_sim->userDefaults().setObject(it.key(), it.value());
        plugIn();

        m_model = std::make_unique<KeyboardViewModel>();
        advance(*m_sim, 5.0); // the restore at 1.0 s met the empty list
        QVERIFY(!m_model->selectedDeviceId());
        // The empty list before the first fetch does not prove that the keyboard is gone, so the
        // early restore must leave the stored id alone. Forgetting it here would leave nothing to
        // restore at 10 s.
        QCOMPARE(m_sim->userDefaults().string(kSelectedKeyboardDeviceIdDefaultsKey), kId);
        advance(*m_sim, 5.1);
        QCOMPARE(m_model->selectedDeviceId(), kId);
        QCOMPARE(KeyboardService::shared().activeDeviceId(), kId);
        QVERIFY(KeyboardDeviceService::shared().isMonitoring());
        QCOMPARE(m_sim->userDefaults().string(kSelectedKeyboardDeviceIdDefaultsKey), kId);
    }

    void storedKeyboardAbsentFromTheFirstListIsForgotten()
    {
        // No keyboard is plugged in, so the list fetched at 10 s lacks this id. Unlike the early
        // restore, that list decides, and the stored id is removed.
        m_sim->userDefaults().setString(kSelectedKeyboardDeviceIdDefaultsKey, kId);
        createAndList();
        QVERIFY(!m_model->selectedDeviceId());
        QVERIFY(!m_sim->userDefaults().contains(kSelectedKeyboardDeviceIdDefaultsKey));
    }

    void untrustedStartAsksTwiceThenConfirmsOnceGranted()
    {
        m_sim->simTrust().setTrusted(false);
        // One answer for each of the two alerts: the first button, which opens the permission
        // settings, then the second, which puts it off. Hence the single opening counted below.
        m_sim->simAlerts().scriptResponses({Alerts::kFirstButtonResponse, Alerts::kFirstButtonResponse + 1});
        m_model = std::make_unique<KeyboardViewModel>();
        settle(*m_sim);
        // A reference to the simulator's own list, so the later size checks also see alerts added
        // after this line.
        const QList<Alerts::Alert> &shown = m_sim->simAlerts().shown();
        QCOMPARE(shown.size(), 2);
        for (const Alerts::Alert &alert : shown) {
            QCOMPARE(alert.style, Alerts::Style::warning);
            QCOMPARE(alert.messageText, u"需要辅助功能权限"_s);
            QCOMPARE(alert.buttons, (QStringList{u"查看设置方法"_s, u"稍后再说"_s}));
            QCOMPARE(alert.informativeText.count(u"\n\n"_s), 2);
            for (const QString &part : {u"/dev/uinput"_s, u"input 用户组"_s, u"70-tarnello-input.rules"_s})
                QVERIFY2(alert.informativeText.contains(part), qPrintable(alert.informativeText));
            QVERIFY(!alert.informativeText.contains(u"系统偏好设置"_s));
        }
        QCOMPARE(m_sim->simWorkspace().permissionSettingsOpened(), 1);
        QVERIFY(!ShortcutService::shared().isMonitoring());

        // 3.0 + 1.9 = 4.9 s: the permission is there but not yet noticed. The last 0.1 s reaches
        // the re-check at 5.0 s, which confirms it and starts the shortcut tap.
        advance(*m_sim, 3.0);
        m_sim->simTrust().setTrusted(true);
        advance(*m_sim, 1.9);
        QCOMPARE(shown.size(), 2);
        advance(*m_sim, 0.1);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.last().style, Alerts::Style::informational);
        QCOMPARE(shown.last().messageText, u"辅助功能权限已启用"_s);
        QCOMPARE(shown.last().buttons, QStringList{u"确定"_s});
        QVERIFY(ShortcutService::shared().isMonitoring());
        advance(*m_sim, 10.0); // one re-check only
        QCOMPARE(shown.size(), 3);
    }

    void grantFoundAfterSwitchingOffStartsNothing()
    {
        m_sim->simTrust().setTrusted(false);
        m_sim->simAlerts().scriptResponses({Alerts::kFirstButtonResponse});
        m_model = std::make_unique<KeyboardViewModel>();
        settle(*m_sim);
        // The switch goes off before the re-check at 5 s. The re-check still reports the granted
        // permission, but it must respect the switch and install no tap.
        m_model->setIsEnabled(false);
        m_sim->simTrust().setTrusted(true);
        advance(*m_sim, 5.0);
        QCOMPARE(m_sim->simAlerts().shown().last().messageText, u"辅助功能权限已启用"_s);
        QVERIFY(!ShortcutService::shared().isMonitoring());
        QCOMPARE(m_sim->simTaps().liveTapCount(), 0);
    }

    // The main window closes while the permission alert waits for its answer.
    void alertAnsweredAfterTheViewModelIsGoneOnlyOpensTheSettings()
    {
        m_sim->simTrust().setTrusted(false);
        m_sim->simAlerts().scriptResponses({Alerts::kFirstButtonResponse});
        m_model = std::make_unique<KeyboardViewModel>();
        // Queued behind the alert, ahead of its answer.
        m_sim->simQueue().async([this] { m_model.reset(); });
        settle(*m_sim);
        QCOMPARE(m_sim->simAlerts().shown().size(), 1);
        QCOMPARE(m_sim->simWorkspace().permissionSettingsOpened(), 1);
        m_sim->simTrust().setTrusted(true);
        advance(*m_sim, 10.0);
        QCOMPARE(m_sim->simAlerts().shown().size(), 1);
        QVERIFY(!ShortcutService::shared().isMonitoring());
    }

    void switchingOffStopsEverythingAndAReconnectStartsNothing()
    {
        autoSelect();
        QVERIFY(ShortcutService::shared().isMonitoring());
        // Created after autoSelect(), so that posts from the setup are not counted.
        Posts stopped(m_sim->notificationCenter(), kKeyboardMonitoringStoppedNotification);
        m_model->setIsEnabled(false);
        QCOMPARE(stopped.count(), 2); // the watch's own and the view model's
        QVERIFY(!ShortcutService::shared().isMonitoring());
        QVERIFY(!KeyboardDeviceService::shared().isMonitoring());
        QVERIFY(!KeyboardService::shared().isMonitoring());
        QCOMPARE(m_sim->userDefaults().boolean(kKeyboardMonitoringEnabledDefaultsKey), false);

        // Not even for a moment: no watch starts at all while the switch is off.
        Posts started(m_sim->notificationCenter(), kKeyboardMonitoringStartedNotification);
        replug();
        advance(*m_sim, 2.0);
        QCOMPARE(started.count(), 0);
        QVERIFY(!ShortcutService::shared().isMonitoring());
        QVERIFY(!KeyboardDeviceService::shared().isMonitoring());
        QVERIFY(!KeyboardService::shared().isMonitoring());
        QCOMPARE(m_sim->simTaps().liveTapCount(), 0);

        // The disconnect cleared the selection; switching on again starts the shortcut tap only.
        QVERIFY(!m_model->selectedDeviceId());
        m_model->setIsEnabled(true);
        settle(*m_sim);
        QVERIFY(ShortcutService::shared().isMonitoring());
    }

    void switchingOffStopsTheWatchStartedAtLaunch()
    {
        // The stored id makes the watch start about 1 s after creation, before a list has come and
        // so before a selection. Switching off must stop it all the same; a stop that depended on
        // the selected id would miss it.
        m_sim->userDefaults().setString(kSelectedKeyboardDeviceIdDefaultsKey, kId);
        plugIn();
        m_model = std::make_unique<KeyboardViewModel>();
        advance(*m_sim, 1.1);
        QVERIFY(!m_model->selectedDeviceId());
        QVERIFY(KeyboardDeviceService::shared().isMonitoring());
        m_model->setIsEnabled(false);
        QVERIFY(!KeyboardDeviceService::shared().isMonitoring());
        QVERIFY(!ShortcutService::shared().isMonitoring());
        QVERIFY(!KeyboardService::shared().isMonitoring());
    }

    void disconnectOfTheSelectedKeyboardNotifiesAndClears()
    {
        autoSelect();
        Posts shown(m_sim->notificationCenter(), kShowNotification);
        m_sim->simHid().removeDevice(m_keys);
        HIDDeviceManager::shared().startScan();
        settle(*m_sim);
        QVERIFY(!m_model->selectedDeviceId());
        QCOMPARE(m_model->connectionStatus().value(kId), KeyboardViewModel::ConnectionState::disconnected);
        QCOMPARE(m_model->connectionHistory().value(kId).last().state,
            KeyboardViewModel::ConnectionState::disconnected);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.payloads().first().value(u"title"_s).toString(), u"设备已断开"_s);
        QCOMPARE(shown.payloads().first().value(u"message"_s).toString(), u"键盘设备已断开连接: "_s + kName);
        QVERIFY(!KeyboardDeviceService::shared().isMonitoring());
    }

    void keyEventLineFollowsTheKeyLoggingGate_data()
    {
        QTest::addColumn<bool>("logging");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void keyEventLineFollowsTheKeyLoggingGate()
    {
        QFETCH(bool, logging);
        m_sim->simConsole().setKeyLogging(logging);
        m_model = std::make_unique<KeyboardViewModel>();
        // Posted straight to the notification center, with no HID device involved. The queue is
        // not run before the check, so the view model must write its line within this call.
        m_sim->notificationCenter().post(
            kKeyboardStateChangedNotification, {{u"keyCode"_s, quint32(4)}, {u"isPressed"_s, true}});
        QCOMPARE(
            m_sim->simConsole().lines().contains(u"KeyboardViewModel - 按键事件: keyCode=4, pressed=true"_s),
            logging);
    }

    void connectionStateTexts()
    {
        // A raw number outside the known states gives no value, not a made-up state: 5 still maps,
        // 6 does not.
        QCOMPARE(KeyboardViewModel::connectionStateFromRaw(6), std::nullopt);
        QCOMPARE(KeyboardViewModel::connectionStateFromRaw(5), KeyboardViewModel::ConnectionState::sleep);
        m_model = std::make_unique<KeyboardViewModel>();
        QCOMPARE(m_model->statusIconName(u"unknown"_s), u"bluetooth.slash"_s);
        QCOMPARE(
            KeyboardViewModel::localizedName(KeyboardViewModel::ConnectionState::connected), u"Connected"_s);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(KeyboardViewModelTest)
#include "keyboardviewmodeltest.moc"
