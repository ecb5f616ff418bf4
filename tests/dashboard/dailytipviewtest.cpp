// The dashboard card row in a real window: the scale and height of one, two and three cards,
// their order and widths, the row's clock and selected date, and that an idle minute looks
// nothing up.

#include "dashboard/dailytipviewstate.h"
#include "dashboard/modulevisibilitymanager.h"
#include "dashboard/tipsviewmodel.h"
#include "dashboardtestsupport.h"
#include "language/languagemanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "uitest.h"

#include <QQuickItem>
#include <QTest>

class DailyTipViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void init()
    {
        m_sim = &installDashboardPlatform();
        m_sim->simClock().setNow(QDateTime(QDate(2025, 4, 16), QTime(11, 59, 30)));
    }
    void cleanup() { setTimeZone(m_zone); }

    void scaleAndHeightByShownCards_data();
    void scaleAndHeightByShownCards();
    void cardsKeepTheirContentWidth();
    void contentStaysInsideTheCards_data();
    void contentStaysInsideTheCards();
    void selectedDateSurvivesTicksNotALanguageChange();
    void timerGoesWithTheRow();
    void idleMinuteLooksUpOnlyAChangedText();
    void widthGoesFirstToWhatCardsWant_data();
    void widthGoesFirstToWhatCardsWant();

private:
    struct Loaded
    {
        std::unique_ptr<ModuleVisibilityManager> manager = std::make_unique<ModuleVisibilityManager>();
        std::unique_ptr<TipsViewModel> tips = std::make_unique<TipsViewModel>();
        std::unique_ptr<UiTest::Scene> scene;
    };
    Loaded load(QSize size = QSize(1000, 520))
    {
        Loaded loaded;
        loaded.scene = std::make_unique<UiTest::Scene>(*m_sim,
            QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/dashboard/DailyTipTestScene.qml")),
            QVariantMap{{u"visibilityManager"_qs, QVariant::fromValue(loaded.manager.get())},
                {u"tipsViewModel"_qs, QVariant::fromValue(loaded.tips.get())}},
            size);
        return loaded;
    }
    // Ticks of the row's timer in virtual time, each drawn.
    void tick(const UiTest::Scene &scene, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            m_sim->simQueue().advance(1.0);
            QCoreApplication::processEvents();
        }
        scene.settle(20);
    }
    // The item named `name` in the visual tree: the row's cards are made by Repeaters, which do
    // not make them QObject children of anything.
    static QQuickItem *find(QQuickItem *under, const QString &name)
    {
        if (!under)
            return nullptr;
        if (under->objectName() == name)
            return under;
        for (QQuickItem *child : under->childItems()) {
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }
    static QQuickItem *find(const UiTest::Scene &scene, const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return find(scene.root()->property("row").value<QQuickItem *>(), name);
    }
    static QQuickItem *card(const UiTest::Scene &scene, const QString &slot)
    {
        QQuickItem *item = find(scene, slot);
        return item ? item->property("item").value<QQuickItem *>() : nullptr;
    }
    static DailyTipViewState *rowState(const UiTest::Scene &scene)
    {
        // The loader's item: a row made anew leaves the old one until its deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *row = scene.root()->property("row").value<QQuickItem *>();
        return row ? row->property("rowState").value<DailyTipViewState *>() : nullptr;
    }
    static QQuickItem *dayCell(const UiTest::Scene &scene, const QString &number)
    {
        QQuickItem *grid = find(scene, u"monthGrid"_qs);
        if (!grid)
            return nullptr;
        for (QQuickItem *cell : grid->childItems()) {
            if (cell->property("dayNumber").toString() == number)
                return cell;
        }
        return nullptr;
    }

    SimPlatform *m_sim = nullptr;
    QByteArray m_zone;
};

void DailyTipViewTest::scaleAndHeightByShownCards_data()
{
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("three") << QStringList{} << QStringList{u"tipCard"_qs, u"calendarCard"_qs, u"clockCard"_qs}
                           << 1.0;
    QTest::newRow("tip and calendar")
        << QStringList{u"showClock"_qs} << QStringList{u"tipCard"_qs, u"calendarCard"_qs} << 1.15;
    QTest::newRow("calendar and clock")
        << QStringList{u"showDailyTip"_qs} << QStringList{u"calendarCard"_qs, u"clockCard"_qs} << 1.15;
    QTest::newRow("clock alone") << QStringList{u"showDailyTip"_qs, u"showCalendar"_qs}
                                 << QStringList{u"clockCard"_qs} << 1.3;
    QTest::newRow("tip alone") << QStringList{u"showClock"_qs, u"showCalendar"_qs}
                               << QStringList{u"tipCard"_qs} << 1.3;
    QTest::newRow("none") << QStringList{u"showClock"_qs, u"showCalendar"_qs, u"showDailyTip"_qs}
                          << QStringList{} << 1.0;
}

void DailyTipViewTest::scaleAndHeightByShownCards()
{
    QFETCH(QStringList, off);
    QFETCH(QStringList, shown);
    QFETCH(qreal, scale);
    for (const QString &key : off)
        m_sim->simDefaults().setBool(key, false);
    Loaded loaded = load();
    QVERIFY2(loaded.scene->ready(), qPrintable(loaded.scene->errors()));
    for (const bool stats : {true, false}) {
        // The statistics switch is no card of the row: it changes neither the cards nor their scale.
        loaded.manager->setShowShortcutStats(stats);
        loaded.scene->settle(20);
        qreal previousRight = -1;
        for (const QString &name : {u"tipCard"_qs, u"calendarCard"_qs, u"clockCard"_qs}) {
            QQuickItem *loader = find(*loaded.scene, name);
            QVERIFY(loader);
            QCOMPARE(loader->isVisible(), shown.contains(name));
            if (!shown.contains(name))
                continue;
            QQuickItem *item = card(*loaded.scene, name);
            QVERIFY(item);
            QCOMPARE(item->property("scaleFactor").toReal(), scale);
            QCOMPARE(loader->height(), 300 * scale);
            QCOMPARE(item->height(), 300 * scale);
            // In the order tip, calendar, clock, 35 apart.
            if (previousRight >= 0)
                QCOMPARE(loader->x() - previousRight, 35.0);
            previousRight = loader->x() + loader->width();
        }
        if (shown.contains(u"clockCard"_qs)) {
            // A digit tile: 41.6 by 62.4 at 1.3.
            QQuickItem *tile = find(*loaded.scene, u"hours"_qs)->childItems().first();
            QCOMPARE(tile->width(), 32 * scale);
            QCOMPARE(tile->height(), 48 * scale);
        }
    }
}

void DailyTipViewTest::cardsKeepTheirContentWidth()
{
    Loaded loaded = load(QSize(520, 520));
    QVERIFY2(loaded.scene->ready(), qPrintable(loaded.scene->errors()));
    auto *row = loaded.scene->root()->property("row").value<QQuickItem *>();
    const qreal least = row->property("minimumWidth").toReal();
    QVERIFY(least > 520); // three cards at scale 1 need more than the window's own least width
    loaded.scene->view().resize(int(std::ceil(least)), 520);
    loaded.scene->settle(50);
    qreal right = 0;
    for (const QString &name : {u"tipCard"_qs, u"calendarCard"_qs, u"clockCard"_qs}) {
        QQuickItem *loader = find(*loaded.scene, name);
        QQuickItem *item = card(*loaded.scene, name);
        QVERIFY(item->width() + 0.5 >= item->property("minimumWidth").toReal());
        const QPointF origin = loader->mapToScene(QPointF(0, 0));
        QVERIFY(origin.x() >= right);
        right = origin.x() + loader->width();
    }
    QVERIFY(right <= loaded.scene->view().width());
    // The clock block, which cannot shrink, lies inside its card.
    QQuickItem *clock = card(*loaded.scene, u"clockCard"_qs);
    QQuickItem *block = find(*loaded.scene, u"clockBlock"_qs);
    const QRectF inCard = block->mapRectToItem(clock, QRectF(0, 0, block->width(), block->height()));
    QVERIFY(QRectF(0, 0, clock->width(), clock->height()).contains(inCard));
}

void DailyTipViewTest::contentStaysInsideTheCards_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("alone");
    // The Spring Festival: a festival line above the chips; National Day 2027: six weeks in the
    // grid under a holiday banner. Both need more than the card's 300 points as drawn at first.
    for (const char *language : {"en", "zh-Hans", "ja"}) {
        QTest::addRow("festival, %s", language)
            << QDateTime(QDate(2026, 2, 17), QTime(21, 5, 38)) << QString::fromLatin1(language) << false;
        QTest::addRow("six weeks, %s", language)
            << QDateTime(QDate(2027, 10, 1), QTime(12, 30)) << QString::fromLatin1(language) << false;
        QTest::addRow("festival, clock alone, %s", language)
            << QDateTime(QDate(2026, 2, 17), QTime(21, 5, 38)) << QString::fromLatin1(language) << true;
    }
}

void DailyTipViewTest::contentStaysInsideTheCards()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, language);
    QFETCH(bool, alone);
    m_sim = &installDashboardPlatform(language);
    m_sim->simClock().setNow(now);
    if (alone) {
        m_sim->simDefaults().setBool(u"showDailyTip"_qs, false);
        m_sim->simDefaults().setBool(u"showCalendar"_qs, false);
    }
    Loaded loaded = load(QSize(1000, 520));
    QVERIFY2(loaded.scene->ready(), qPrintable(loaded.scene->errors()));
    const auto inside = [](QQuickItem *item, QQuickItem *panel) {
        const QRectF rect = item->mapRectToItem(panel, QRectF(0, 0, item->width(), item->height()));
        return QRectF(0, 0, panel->width(), panel->height()).contains(rect);
    };
    QQuickItem *bodyPanel = find(*loaded.scene, u"bodyPanel"_qs);
    QQuickItem *datePanel = find(*loaded.scene, u"datePanel"_qs);
    QCOMPARE(find(*loaded.scene, u"festivalText"_qs)->isVisible(), now.date().month() == 2);
    QVERIFY(inside(find(*loaded.scene, u"holidayChip"_qs), datePanel));
    QVERIFY(inside(datePanel, bodyPanel));
    // No part gives way by being squeezed: the headers keep their height.
    QQuickItem *clockHeader = find(*loaded.scene, u"clockHeader"_qs);
    QCOMPARE(clockHeader->height(), clockHeader->implicitHeight());
    if (alone)
        return;
    // The chips' strip keeps its 22 points, inside the month's panel and clear of its padding.
    QQuickItem *monthView = find(*loaded.scene, u"monthView"_qs);
    QQuickItem *chips = find(*loaded.scene, u"holidayChips"_qs);
    QCOMPARE(chips->height(), 22.0);
    QQuickItem *calendarHeader = find(*loaded.scene, u"calendarHeader"_qs);
    QCOMPARE(calendarHeader->height(), calendarHeader->implicitHeight());
    QVERIFY(inside(chips, monthView));
    // The grid has the height its weeks need and ends above the chips.
    QQuickItem *grid = find(*loaded.scene, u"monthGrid"_qs);
    QVERIFY(grid->height() + 0.5 >= grid->implicitHeight());
    QVERIFY(inside(grid, monthView));
    QVERIFY(grid->mapToItem(monthView, QPointF(0, grid->height())).y()
        <= chips->mapToItem(monthView, QPointF(0, 0)).y() + 0.5);
}

void DailyTipViewTest::selectedDateSurvivesTicksNotALanguageChange()
{
    Loaded loaded = load();
    QVERIFY2(loaded.scene->ready(), qPrintable(loaded.scene->errors()));
    QVERIFY(UiTest::Scene::click(dayCell(*loaded.scene, u"3"_qs)));
    loaded.scene->settle(20);
    DailyTipViewState *state = rowState(*loaded.scene);
    QCOMPARE(state->selectedDate(), QDateTime(QDate(2025, 4, 3), QTime(0, 0)));
    QCOMPARE(find(*loaded.scene, u"seconds"_qs)->childItems().first()->property("digit").toString(), u"3"_qs);

    tick(*loaded.scene, 5);
    QCOMPARE(state->selectedDate(), QDateTime(QDate(2025, 4, 3), QTime(0, 0)));
    QCOMPARE(state->currentTime(), QDateTime(QDate(2025, 4, 16), QTime(11, 59, 35)));
    QCOMPARE(dayCell(*loaded.scene, u"3"_qs)->property("isSelected").toBool(), true);
    QCOMPARE(find(*loaded.scene, u"seconds"_qs)->childItems().at(1)->property("digit").toString(), u"5"_qs);

    // A language change makes the row anew: the selection is back on today.
    m_sim->simDefaults().setString(u"selectedLanguage"_qs, u"ja"_qs);
    LanguageManager::shared().applyLanguage();
    loaded.scene->settle(50);
    DailyTipViewState *fresh = rowState(*loaded.scene);
    QVERIFY(fresh);
    QCOMPARE(fresh->selectedDate().date(), QDate(2025, 4, 16));
    QCOMPARE(dayCell(*loaded.scene, u"3"_qs)->property("isSelected").toBool(), false);
    QCOMPARE(dayCell(*loaded.scene, u"16"_qs)->property("isSelected").toBool(), true);
}

void DailyTipViewTest::timerGoesWithTheRow()
{
    Loaded loaded = load();
    QVERIFY2(loaded.scene->ready(), qPrintable(loaded.scene->errors()));
    const std::size_t withRow = m_sim->simQueue().pendingCount();
    loaded.scene->root()->setProperty("shown", false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    loaded.scene->settle(50);
    QCOMPARE(m_sim->simQueue().pendingCount(), withRow - 1);
    loaded.scene->root()->setProperty("shown", true);
    loaded.scene->settle(50);
    QCOMPARE(m_sim->simQueue().pendingCount(), withRow);
}

void DailyTipViewTest::idleMinuteLooksUpOnlyAChangedText()
{
    Loaded loaded = load();
    QVERIFY2(loaded.scene->ready(), qPrintable(loaded.scene->errors()));
    m_sim->simConsole().takeLines();
    // 11:59:30 to 12:00:30: only the time of day changes its text, at noon.
    tick(*loaded.scene, 60);
    const QStringList lines = m_sim->simConsole().takeLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.first().endsWith(u"date.period.noon"_qs), qPrintable(lines.first()));
    // The next minute writes nothing at all.
    tick(*loaded.scene, 60);
    QCOMPARE(m_sim->simConsole().lines(), QStringList());
}

void DailyTipViewTest::widthGoesFirstToWhatCardsWant_data()
{
    QTest::addColumn<qreal>("available");
    QTest::addColumn<QList<qreal>>("minimums");
    QTest::addColumn<QList<qreal>>("wanted");
    QTest::addColumn<QList<qreal>>("widths");
    // Room for every want: the wants are kept, the rest is shared as equally as they allow.
    QTest::newRow("all fit") << 900.0 << QList<qreal>{150, 180, 300} << QList<qreal>{250, 200, 300}
                             << QList<qreal>{300, 300, 300};
    QTest::newRow("a long title") << 800.0 << QList<qreal>{150, 180, 300} << QList<qreal>{280, 180, 300}
                                  << QList<qreal>{280, 220, 300};
    // Too little room: each its minimum, and what is left in proportion to what each lacks.
    QTest::newRow("short of room") << 700.0 << QList<qreal>{150, 180, 300} << QList<qreal>{350, 230, 300}
                                   << QList<qreal>{206, 194, 300};
    // A want below the minimum counts as the minimum.
    QTest::newRow("want below minimum")
        << 630.0 << QList<qreal>{150, 180, 300} << QList<qreal>{0, 0, 0} << QList<qreal>{150, 180, 300};
}

void DailyTipViewTest::widthGoesFirstToWhatCardsWant()
{
    QFETCH(qreal, available);
    QFETCH(QList<qreal>, minimums);
    QFETCH(QList<qreal>, wanted);
    QFETCH(QList<qreal>, widths);
    const QList<qreal> shared = DailyTipViewState::cardWidths(available, minimums, wanted);
    QCOMPARE(shared.size(), widths.size());
    for (qsizetype i = 0; i < widths.size(); ++i)
        QVERIFY2(qAbs(shared[i] - widths[i]) < 0.01, qPrintable(QString::number(shared[i])));
}

QTEST_MAIN(DailyTipViewTest)
#include "dailytipviewtest.moc"
