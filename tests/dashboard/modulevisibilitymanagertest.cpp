/*
 * Checks how the four module switches are read from and written to the simulated defaults, and
 * when a change is announced. Absent or unusable values count as on. Setting a property stores any
 * value, while switchModule() refuses to switch off when fewer than two modules are shown. The
 * tests describe a state as four booleans in a fixed order, which store() writes straight to the
 * defaults and read() collects through the manager's getters.
 */
#include "dashboard/modulevisibilitymanager.h"
#include "language/languagemanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QSignalSpy>
#include <QTest>

using Module = ModuleVisibilityManager::Module;
// calendar, daily tip, clock, statistics
using Switches = QList<bool>;

namespace {

// The order is that of Switches and of read(); store() pairs modules and values by index, so
// changing one of them means changing all three.
const QList<Module> kModules{Module::calendar, Module::dailyTip, Module::clock, Module::shortcutStats};

Switches read(const ModuleVisibilityManager &manager)
{
    return {manager.showCalendar(), manager.showDailyTip(), manager.showClock(), manager.showShortcutStats()};
}

} // namespace

class ModuleVisibilityManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_sim = &SimPlatform::install(); }

    void absentKeysReadAsOn();
    void storedValuesAreReadAsTheyAre();
    void switchRow_data();
    void switchRow();
    void propertiesTakeAnyValue();
    void switchByPropertyName();
    void helpTexts_data();
    void helpTexts();

private:
    // Expects four values, one per module, since it indexes the list by the position in kModules.
    // It writes to the defaults directly, so it can set up states that switchModule() would
    // refuse, such as all off.
    void store(const Switches &switches)
    {
        for (qsizetype i = 0; i < kModules.size(); ++i)
            m_sim->simDefaults().setBool(ModuleVisibilityManager::defaultsKey(kModules[i]), switches[i]);
    }
    SimPlatform *m_sim = nullptr;
};

void ModuleVisibilityManagerTest::absentKeysReadAsOn()
{
    ModuleVisibilityManager manager;
    // The parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(read(manager), (Switches{true, true, true, true}));
    QVERIFY(manager.hasMultipleVisibleModules());
    // Reading must not write the defaults back: the keys stay absent after each getter has been
    // called.
    QVERIFY(m_sim->simDefaults().keys().isEmpty());
}

void ModuleVisibilityManagerTest::storedValuesAreReadAsTheyAre()
{
    // The manager exists before the values are stored, so one that only read them at construction
    // would still report all four as on.
    ModuleVisibilityManager manager;
    store({false, false, false, false});
    QCOMPARE(read(manager), (Switches{false, false, false, false}));
    QVERIFY(!manager.hasMultipleVisibleModules());
    // Another kind of value under the key is no setting: the default holds.
    m_sim->simDefaults().setString(u"showClock"_qs, u"no"_qs);
    // The clock was stored as false just before, so true shows that the text "no" is neither
    // converted to a boolean nor covered by the earlier value.
    QCOMPARE(manager.showClock(), true);
}

// Switching off needs at least two modules on beforehand; switching on has no condition. The count
// covers the whole row, not the module asked for: with all off, another "off" is refused, while
// with calendar and statistics on, switching off the clock goes through and is announced although
// it was off already.
void ModuleVisibilityManagerTest::switchRow_data()
{
    QTest::addColumn<Switches>("before");
    QTest::addColumn<Module>("module");
    QTest::addColumn<bool>("on");
    QTest::addColumn<Switches>("after");
    QTest::addColumn<bool>("announced");

    const Switches all{true, true, true, true};
    QTest::newRow("all on, calendar off")
        << all << Module::calendar << false << Switches{false, true, true, true} << true;
    QTest::newRow("two on, one off") << Switches{false, true, false, true} << Module::dailyTip << false
                                     << Switches{false, false, false, true} << true;
    QTest::newRow("only the clock: refused") << Switches{false, false, true, false} << Module::clock << false
                                             << Switches{false, false, true, false} << false;
    QTest::newRow("only the clock: another on") << Switches{false, false, true, false} << Module::calendar
                                                << true << Switches{true, false, true, false} << true;
    QTest::newRow("only the statistics: refused")
        << Switches{false, false, false, true} << Module::shortcutStats << false
        << Switches{false, false, false, true} << false;
    QTest::newRow("none on: off refused") << Switches{false, false, false, false} << Module::calendar << false
                                          << Switches{false, false, false, false} << false;
    QTest::newRow("none on: on stored") << Switches{false, false, false, false} << Module::shortcutStats
                                        << true << Switches{false, false, false, true} << true;
    QTest::newRow("off while the other is off") << Switches{true, false, false, true} << Module::clock
                                                << false << Switches{true, false, false, true} << true;
}

void ModuleVisibilityManagerTest::switchRow()
{
    QFETCH(Switches, before);
    QFETCH(Module, module);
    QFETCH(bool, on);
    QFETCH(Switches, after);
    QFETCH(bool, announced);
    store(before);
    ModuleVisibilityManager manager;
    // Attached after the starting state is stored, so the count covers just the one switchModule()
    // call.
    QSignalSpy changed(&manager, &ModuleVisibilityManager::changed);
    manager.switchModule(module, on);
    QCOMPARE(read(manager), after);
    QCOMPARE(changed.count(), announced ? 1 : 0);
}

// Only the switch row guards the last module; the properties store whatever they are given.
void ModuleVisibilityManagerTest::propertiesTakeAnyValue()
{
    // The clock is the only module on, the same state in which switchModule() refuses to switch it
    // off.
    store({false, false, true, false});
    ModuleVisibilityManager manager;
    QSignalSpy changed(&manager, &ModuleVisibilityManager::changed);
    manager.setShowClock(false);
    QCOMPARE(read(manager), (Switches{false, false, false, false}));
    QCOMPARE(m_sim->simDefaults().boolean(u"showClock"_qs), false);
    QCOMPARE(changed.count(), 1);
}

// The text form accepts property names only. "showEverything" is unknown and "dailyTip" is the
// enumerator's name, so both calls do nothing; had the last been accepted, the tip would be on
// again. The list of keys shows that nothing was stored for either.
void ModuleVisibilityManagerTest::switchByPropertyName()
{
    ModuleVisibilityManager manager;
    manager.switchModule(u"showDailyTip"_qs, false);
    manager.switchModule(u"showEverything"_qs, false);
    manager.switchModule(u"dailyTip"_qs, true);
    QCOMPARE(read(manager), (Switches{true, false, true, true}));
    QCOMPARE(m_sim->simDefaults().keys(), QStringList{u"showDailyTip"_qs});
}

// The help text is looked up by the button's icon name, so the daily tip is found under "sparkles"
// and the statistics under "keyboard". Other names and the empty text give an empty help text.
void ModuleVisibilityManagerTest::helpTexts_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("calendar") << u"calendar"_qs << u"Calendar"_qs;
    QTest::newRow("sparkles") << u"sparkles"_qs << u"Daily Tip"_qs;
    QTest::newRow("clock") << u"clock"_qs << u"Clock"_qs;
    QTest::newRow("keyboard") << u"keyboard"_qs << u"Shortcut Stats"_qs;
    QTest::newRow("other symbol") << u"gearshape"_qs << QString();
    QTest::newRow("empty") << QString() << QString();
}

void ModuleVisibilityManagerTest::helpTexts()
{
    QFETCH(QString, icon);
    QFETCH(QString, text);
    // Storing the language is all the setup needed, since the text is looked up when helpText() is
    // called.
    m_sim->simDefaults().setString(u"selectedLanguage"_qs, u"en"_qs);
    QCOMPARE(ModuleVisibilityManager().helpText(icon), text);
}

QTEST_GUILESS_MAIN(ModuleVisibilityManagerTest)
#include "modulevisibilitymanagertest.moc"
