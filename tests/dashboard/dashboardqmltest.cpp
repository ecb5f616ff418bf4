// The dashboard's services as QML sees them: the singletons are the shared instances, and the
// lookups take QML dates in local time.

#include "dashboard/chineselunarcalendar.h"
#include "dashboard/datetimelocalizer.h"
#include "dashboard/tipsviewmodel.h"
#include "dashboardtestsupport.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

class DashboardQmlTest : public QObject
{
    Q_OBJECT
private slots:
    // Keeps the zone the process started with, because each test changes TZ for the whole process
    // and cleanup() has to put it back.
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void init()
    {
        // Shanghai is eight hours ahead of UTC, so 6 February 2027 00:30 there is still 5 February
        // 16:30 in UTC. A lookup that took the UTC day would miss the festival.
        setTimeZone("Asia/Shanghai");
        m_sim = &SimPlatform::install();
        // The language is stored before the shared manager is asked for, and the queue is drained
        // after it, so work posted for the language is done before QML evaluates a binding.
        m_sim->simDefaults().setObject(u"selectedLanguage"_qs, u"en"_qs);
        (void)LanguageManager::shared();
        m_sim->simQueue().runUntilIdle();
        m_engine = std::make_unique<QQmlEngine>();
        // Lets the engine find modules compiled into the resources; the inline QML imports
        // Tarnello this way.
        m_engine->addImportPath(u"qrc:/qt/qml"_qs);
    }
    void cleanup()
    {
        // What create() returns is held by locals of the test functions, so those objects are gone
        // before their engine is destroyed here.
        m_engine.reset();
        setTimeZone(m_zone);
    }

    void lookupsFromQml();
    void currentTipWithoutDetailHasNoDetail();

private:
    // Builds an object from inline QML. The caller owns it, and it outlives the local component.
    // On a QML error the result is null and the reason goes to the log, so callers check it before
    // reading properties.
    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(m_engine.get());
        // The source comes from the byte array; the URL only serves as the base for relative names
        // and as the file name in error messages.
        component.setData(qml, QUrl(u"qrc:/dashboardqmltest/Inline.qml"_qs));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    QByteArray m_zone;
};

void DashboardQmlTest::lookupsFromQml()
{
    // JavaScript counts months from 0: new Date(2027, 1, 6, 0, 30) is 6 February and new
    // Date(2025, 11, 24, 23, 59) is 24 December. The icon, tint and countdown bindings take the
    // holiday property as input, so a wrong name shows up in them too.
    auto object = create(R"(
        import QtQml
        import Tarnello
        QtObject {
            property QtObject calendar: ChineseLunarCalendar
            property QtObject localizer: DateTimeLocalizer
            property string lunar: ChineseLunarCalendar.lunarDateString(new Date(2027, 1, 6, 0, 30), 0)
            property string festival: ChineseLunarCalendar.lunarFestival(new Date(2027, 1, 6, 0, 30), 0)
            property string noFestival: ChineseLunarCalendar.lunarFestival(new Date(2027, 1, 8), 0)
            property string holiday: Holidays.holidayName(new Date(2025, 11, 24, 23, 59), 0)
            property string icon: Holidays.holidayIcon(holiday, 0)
            property var tint: Holidays.holidayColor(holiday, 0)
            property var weekdays: DateTimeLocalizer.weekdaySymbols(0)
            property string title: DateTimeLocalizer.format(new Date(2024, 11, 30, 12), "MMMM yyyy", 0)
            property string countdown: DateTimeLocalizer.upcomingHolidayText(holiday, 3, 0)
        })");
    QVERIFY(object);
    QCOMPARE(object->property("calendar").value<QObject *>(), &ChineseLunarCalendar::shared());
    QCOMPARE(object->property("localizer").value<QObject *>(), &DateTimeLocalizer::shared());
    QCOMPARE(object->property("lunar").toString(), u"Lunar 1st, 1st Month"_qs);
    QCOMPARE(object->property("festival").toString(), u"Spring Festival"_qs);
    // A null and an empty QString compare equal, so this accepts either as "no festival".
    QCOMPARE(object->property("noFestival").toString(), QString());
    QCOMPARE(object->property("holiday").toString(), u"Christmas Eve"_qs);
    QCOMPARE(object->property("icon").toString(), u"gift.fill"_qs);
    QVERIFY(object->property("tint").value<QColor>().isValid());
    QCOMPARE(object->property("weekdays").toStringList().first(), u"Sun"_qs);
    QCOMPARE(object->property("title").toString(), u"December 2024"_qs);
    QCOMPARE(object->property("countdown").toString(), u"Days until Christmas Eve: 3"_qs);
}

void DashboardQmlTest::currentTipWithoutDetailHasNoDetail()
{
    TipsViewModel model;
    auto object = create(R"(
        import QtQml
        QtObject {
            property var tip: ({})
            property bool hasDetail: tip.detail !== undefined
            property string title: tip.title !== undefined ? tip.title : ""
        })");
    QVERIFY(object);
    // The object starts with an empty map, so replacing tip makes both bindings evaluate again. A
    // missing key reads as undefined in QML, while a detail key holding an empty string would turn
    // hasDetail true.
    object->setProperty("tip", model.property("currentTip"));
    QCOMPARE(object->property("title").toString(), u"Daily Tip"_qs);
    QCOMPARE(object->property("hasDetail").toBool(), false);
}

QTEST_MAIN(DashboardQmlTest)
#include "dashboardqmltest.moc"
