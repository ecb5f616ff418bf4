// The usage statistics card in a real window: picking a segment stores the range and a new card
// opens on it, a record added while the card is shown moves the rows in place (same items, no
// rebuild), a deleted shortcut leaves no row, and a tile rises under the pointer.

#include "statsfixture.h"
#include "uitest.h"

#include "engine/shortcutstats.h"
#include "language/languagemanager.h"
#include "platform/linux/linuxdesktopkeys.h"

#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QUrl kStatsView(u"qrc:/qt/qml/Tarnello/screens/stats/ShortcutStatsView.qml"_s);

// Every item drawn below `root` (list delegates have no QObject parent to find them by).
QList<QQuickItem *> drawnItems(QQuickItem *root)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems()) {
        items.append(child);
        items.append(drawnItems(child));
    }
    return items;
}

QQuickItem *find(QQuickItem *root, const QString &objectName)
{
    for (QQuickItem *item : drawnItems(root)) {
        if (item->objectName() == objectName)
            return item;
    }
    return nullptr;
}

// The ids of the rows shown, top to bottom.
// The texts of a row's key chips, left to right.
QStringList chipTexts(QQuickItem *row)
{
    QList<QQuickItem *> chips;
    for (QQuickItem *item : drawnItems(row)) {
        if (item->objectName() == u"keyChipText"_s)
            chips.append(item);
    }
    std::sort(chips.begin(), chips.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    QStringList texts;
    for (QQuickItem *chip : chips)
        texts.append(chip->property("text").toString());
    return texts;
}

QStringList shownRows(QQuickItem *root)
{
    QList<QQuickItem *> rows;
    for (QQuickItem *item : drawnItems(root)) {
        if (item->objectName().startsWith(u"topRow-"_s) && item->isVisible() && item->opacity() > 0.99)
            rows.append(item);
    }
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QStringList ids;
    for (QQuickItem *row : rows)
        ids.append(row->objectName().mid(7));
    return ids;
}

} // namespace

class ShortcutStatsViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pickedSegmentIsStoredAndReopened();
    void recordWhileShownMovesRowsInPlace();
    void deletedSecondShortcutShowsFourRows();
    void keysShowTheDesktopsNames();
    void tileRisesUnderThePointer();

private:
    [[nodiscard]] bool show();

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<UiTest::Scene> m_scene;
};

void ShortcutStatsViewTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
}

void ShortcutStatsViewTest::cleanup()
{
    m_scene.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ShortcutStatsViewTest::show()
{
    (void)LanguageManager::shared();
    m_scene = std::make_unique<UiTest::Scene>(*m_sim, kStatsView, QVariantMap{}, QSize(680, 720));
    if (!m_scene->ready())
        qWarning("%s", qPrintable(m_scene->errors()));
    m_scene->settle(300);
    return m_scene->ready();
}

void ShortcutStatsViewTest::pickedSegmentIsStoredAndReopened()
{
    QVERIFY(show());
    QQuickItem *thirty = find(m_scene->root(), u"statsRange-30"_s);
    QVERIFY(thirty);
    QCOMPARE(find(m_scene->root(), u"statsRange-7"_s)->property("selected").toBool(), true);
    QVERIFY(UiTest::Scene::click(thirty));
    m_scene->settle(50);
    QCOMPARE(m_sim->simDefaults().integer(kStatsTimeRangeDefaultsKey), 30);
    QCOMPARE(thirty->property("selected").toBool(), true);

    m_scene.reset();
    QVERIFY(show());
    QCOMPARE(find(m_scene->root(), u"statsRange-30"_s)->property("selected").toBool(), true);
    QCOMPARE(find(m_scene->root(), u"statsRange-7"_s)->property("selected").toBool(), false);
}

void ShortcutStatsViewTest::recordWhileShownMovesRowsInPlace()
{
    StatsFixture::store(*m_sim, StatsFixture::sevenShortcuts(),
        StatsFixture::recentRecords({{u"s1"_s, 3}, {u"s2"_s, 2}, {u"s3"_s, 1}}));
    QVERIFY(show());
    QCOMPARE(shownRows(m_scene->root()), (QStringList{u"s1"_s, u"s2"_s, u"s3"_s}));
    const QPointer<QQuickItem> row = find(m_scene->root(), u"topRow-s3"_s);
    const QPointer<QQuickItem> total = find(m_scene->root(), u"tileTotal"_s);
    QVERIFY(row && total);

    for (int i = 0; i < 3; ++i)
        ShortcutStats::shared().recordUsage(u"s3"_s);
    m_scene->settle(900);
    QCOMPARE(shownRows(m_scene->root()), (QStringList{u"s3"_s, u"s1"_s, u"s2"_s}));
    // The same row and tile items, with their figures brought up to date.
    QVERIFY(row && total);
    QCOMPARE(find(m_scene->root(), u"topRow-s3"_s), row.data());
    QCOMPARE(total->property("value").toString(), u"9"_s);
    QCOMPARE(find(row, u"rowCount"_s)->property("text").toString(), u"4×"_s);
}

void ShortcutStatsViewTest::deletedSecondShortcutShowsFourRows()
{
    QList<Shortcut> shortcuts = StatsFixture::sevenShortcuts();
    shortcuts.removeAt(1);
    StatsFixture::store(*m_sim, shortcuts,
        StatsFixture::recentRecords(
            {{u"s1"_s, 9}, {u"s2"_s, 8}, {u"s3"_s, 7}, {u"s4"_s, 6}, {u"s5"_s, 5}, {u"s6"_s, 4}}));
    QVERIFY(show());
    QCOMPARE(shownRows(m_scene->root()), (QStringList{u"s1"_s, u"s3"_s, u"s4"_s, u"s5"_s}));
    QCOMPARE(find(m_scene->root(), u"topListEmpty"_s)->isVisible(), false);
    // The keys as symbols.
    QCOMPARE(
        chipTexts(find(m_scene->root(), u"topRow-s1"_s)), (QStringList{u"\u2318"_s, u"\u21E7"_s, u"A"_s}));
}

// On Linux the modifiers read as the desktop names them, the other symbols stay.
void ShortcutStatsViewTest::keysShowTheDesktopsNames()
{
    m_sim->setDesktopKeys(std::make_unique<LinuxDesktopKeys>());
    StatsFixture::store(*m_sim, StatsFixture::sevenShortcuts(),
        StatsFixture::recentRecords({{u"s1"_s, 3}, {u"s2"_s, 2}, {u"s4"_s, 1}}));
    QVERIFY(show());
    QCOMPARE(chipTexts(find(m_scene->root(), u"topRow-s1"_s)), (QStringList{u"Super"_s, u"Shift"_s, u"A"_s}));
    QCOMPARE(chipTexts(find(m_scene->root(), u"topRow-s2"_s)), (QStringList{u"Ctrl"_s, u"Alt"_s, u"G"_s}));
    QCOMPARE(chipTexts(find(m_scene->root(), u"topRow-s4"_s)), (QStringList{u"Alt"_s, u"\u21A9"_s}));
}

void ShortcutStatsViewTest::tileRisesUnderThePointer()
{
    QVERIFY(show());
    QQuickItem *tile = find(m_scene->root(), u"tileAverage"_s);
    QVERIFY(tile);
    QQuickItem *shadow = find(tile, u"tileShadow"_s);
    QVERIFY(shadow);
    QCOMPARE(shadow->property("blur").toReal(), 6.0);
    const QPoint centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    // The pointer moves until the tile has settled (animations run on the window's frames,
    // which come slowly under the test X server, and a busy server may drop a move).
    const auto moveUntil = [&](QPoint at, qreal scale, qreal offset) {
        for (int step = 0; step < 80; ++step) {
            if (qFuzzyCompare(tile->scale(), scale)
                && qFuzzyCompare(shadow->property("verticalOffset").toReal(), offset))
                return;
            QTest::mouseMove(&m_scene->view(), at + QPoint(step % 2, 0));
            m_scene->settle(50);
        }
    };
    moveUntil(centre, 1.02, 5.0);
    QCOMPARE(tile->scale(), 1.02);
    QCOMPARE(shadow->property("blur").toReal(), 10.0);
    QCOMPARE(shadow->property("verticalOffset").toReal(), 5.0);
    moveUntil(QPoint(2, 2), 1.0, 3.0);
    QCOMPARE(tile->scale(), 1.0);
    QCOMPARE(shadow->property("blur").toReal(), 6.0);
    QCOMPARE(shadow->property("verticalOffset").toReal(), 3.0);
}

QTEST_MAIN(ShortcutStatsViewTest)
#include "shortcutstatsviewtest.moc"
