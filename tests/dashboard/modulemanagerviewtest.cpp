// The row of module switches in a real window: clicks switch modules on and off, never the last
// one shown, and the look follows the stored switches.

#include "dashboard/modulevisibilitymanager.h"
#include "language/languagemanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "uitest.h"

#include <QQuickItem>
#include <QTest>

// Each test prepares the stored switches, builds a manager, loads the scene around it and then
// compares stored values with item properties. The manager is declared before the scene, so it is
// destroyed after it.
class ModuleManagerViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_sim = &SimPlatform::install();
        m_sim->simDefaults().setString(u"selectedLanguage"_qs, u"en"_qs);
        (void)LanguageManager::shared();
        // Runs the work the language manager has posted before a scene loads, as the help texts
        // are compared in English.
        m_sim->simQueue().runUntilIdle();
    }

    void clicksSwitchModules();
    void lastModuleShownStaysOn();
    void buttonsShowTheirStateAndHelp();

private:
    // The scene gets a pointer to the manager, not a copy, so the manager has to outlive the
    // returned scene. The QML is read from the source tree, which must be present where the test
    // runs. Loading errors are not checked here; callers ask ready() first.
    std::unique_ptr<UiTest::Scene> load(ModuleVisibilityManager &manager)
    {
        auto scene = std::make_unique<UiTest::Scene>(*m_sim,
            QUrl::fromLocalFile(
                QStringLiteral(TARNELLO_SOURCE_DIR "/tests/dashboard/ModuleManagerTestScene.qml")),
            QVariantMap{{u"visibilityManager"_qs, QVariant::fromValue(&manager)}}, QSize(200, 60));
        return scene;
    }
    SimPlatform *m_sim = nullptr;
};

void ModuleManagerViewTest::clicksSwitchModules()
{
    ModuleVisibilityManager manager;
    auto scene = load(manager);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    // The calendar is clicked twice and the statistics once, so the end state is on and off.
    // Checking the stored value after each click ties the button to the setting, not just to its
    // own look.
    QVERIFY(scene->click(u"calendarToggle"_qs));
    QCOMPARE(m_sim->simDefaults().boolean(u"showCalendar"_qs), false);
    QVERIFY(scene->click(u"shortcutStatsToggle"_qs));
    QCOMPARE(m_sim->simDefaults().boolean(u"showShortcutStats"_qs), false);
    QVERIFY(scene->click(u"calendarToggle"_qs));
    QCOMPARE(m_sim->simDefaults().boolean(u"showCalendar"_qs), true);
    QCOMPARE(scene->item(u"calendarToggle"_qs)->property("isOn").toBool(), true);
    QCOMPARE(scene->item(u"shortcutStatsToggle"_qs)->property("isOn").toBool(), false);
}

void ModuleManagerViewTest::lastModuleShownStaysOn()
{
    // Three modules are stored as off and the clock has no key, which reads as on. That makes the
    // clock the last one shown.
    for (const QString &key : {u"showCalendar"_qs, u"showDailyTip"_qs, u"showShortcutStats"_qs})
        m_sim->simDefaults().setBool(key, false);
    ModuleVisibilityManager manager;
    auto scene = load(manager);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    // click() succeeds although the switch is refused: its result does not tell whether a module
    // changed. The wait that follows gives a late write time to appear before the checks.
    QVERIFY(scene->click(u"clockToggle"_qs));
    scene->settle(100);
    QVERIFY(!m_sim->simDefaults().contains(u"showClock"_qs)); // nothing stored
    QCOMPARE(scene->item(u"clockToggle"_qs)->property("isOn").toBool(), true);
    // Another module can still be switched on while only the clock is shown.
    QVERIFY(scene->click(u"dailyTipToggle"_qs));
    QCOMPARE(m_sim->simDefaults().boolean(u"showDailyTip"_qs), true);
}

void ModuleManagerViewTest::buttonsShowTheirStateAndHelp()
{
    // Stored before the manager and the scene exist, so the button has to start in the off state
    // without a click.
    m_sim->simDefaults().setBool(u"showClock"_qs, false);
    ModuleVisibilityManager manager;
    auto scene = load(manager);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    QQuickItem *clock = scene->item(u"clockToggle"_qs);
    QQuickItem *calendar = scene->item(u"calendarToggle"_qs);
    QCOMPARE(clock->property("isOn").toBool(), false);
    QCOMPARE(calendar->property("isOn").toBool(), true);
    QCOMPARE(calendar->property("helpText").toString(), u"Calendar"_qs);
    QCOMPARE(clock->property("helpText").toString(), u"Clock"_qs);
    // The spring has settled: the off button draws grey, the on button its colour.
    scene->settle(700);
    // QCOMPARE's tolerance for floating-point values scales with the smaller one, so against 0.0
    // there is none: the animation has to end on exactly 0.
    QCOMPARE(clock->property("onAmount").toReal(), 0.0);
    QCOMPARE(calendar->property("onAmount").toReal(), 1.0);
}

QTEST_MAIN(ModuleManagerViewTest)
#include "modulemanagerviewtest.moc"
