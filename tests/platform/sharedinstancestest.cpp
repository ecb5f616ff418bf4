/*
 * Checks the lifetime of objects handed out by SharedInstances, using two small types that write
 * their construction and destruction to one shared event list. The order of that list shows that
 * dependencies are made first and destroyed last. A second test shows that installing a simulated
 * platform throws away the instances and stored defaults of the one before.
 */
#include "platform/sharedinstances.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QTest>

namespace {
QStringList &events()
{
    static QStringList list;
    return list;
}

struct Base
{
    Base() { events().append(QStringLiteral("+base")); }
    ~Base() { events().append(QStringLiteral("-base")); }
    int value = 1;
};

// Uses Base while being made and while going away.
struct Dependent
{
    // Fetching Base in the initializer list creates it before this body runs, so "+base" is logged
    // ahead of "+dependent" although the test asks for Dependent first.
    Dependent()
        : base(SharedInstances::get<Base>())
    {
        events().append(QStringLiteral("+dependent"));
    }
    // Reads Base during destruction, so Base must still be alive; the 1 in "-dependent:1" is its
    // value.
    ~Dependent() { events().append(QStringLiteral("-dependent:") + QString::number(base.value)); }
    Base &base;
};
} // namespace

class SharedInstancesTest : public QObject
{
    Q_OBJECT

private slots:
    void createdOnceOnFirstUseAndDestroyedInReverse()
    {
        // The list is static and keeps its entries between tests, so it is emptied before
        // comparing.
        events().clear();
        Dependent &d = SharedInstances::get<Dependent>();
        QCOMPARE(&SharedInstances::get<Dependent>(), &d);
        QCOMPARE(&SharedInstances::get<Base>(), &d.base);
        QCOMPARE(events(), QStringList({QStringLiteral("+base"), QStringLiteral("+dependent")}));
        SharedInstances::reset();
        QCOMPARE(events(),
            QStringList({QStringLiteral("+base"), QStringLiteral("+dependent"),
                QStringLiteral("-dependent:1"), QStringLiteral("-base")}));
        QVERIFY(!SharedInstances::exists<Base>());
    }

    void installingAPlatformResetsTheServices()
    {
        SimPlatform &first = SimPlatform::install();
        first.simDefaults().setBool(QStringLiteral("flag"), true);
        (void)SharedInstances::get<Base>();
        QVERIFY(SharedInstances::exists<Base>());
        SimPlatform &second = SimPlatform::install();
        QVERIFY(!SharedInstances::exists<Base>());
        QVERIFY(!second.userDefaults().contains(QStringLiteral("flag")));
    }
};

QTEST_GUILESS_MAIN(SharedInstancesTest)
#include "sharedinstancestest.moc"
