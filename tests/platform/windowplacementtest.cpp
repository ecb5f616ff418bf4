#include "platform/windowplacement.h"

#include <QTest>

// Where windows go: the arithmetic behind the main window's opening size and the sheets' and
// alerts' places.
class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("result");
        const QMargins frame(1, 22, 1, 1);
        QTest::newRow("room enough") << QSize(720, 860) << QSize(600, 550) << QRect(0, 0, 1280, 1024) << frame
                                     << QSize(720, 860);
        QTest::newRow("laptop: height gives way")
            << QSize(720, 860) << QSize(600, 550) << QRect(0, 0, 1366, 740) << frame << QSize(720, 717);
        QTest::newRow("the minimum wins over the screen")
            << QSize(720, 860) << QSize(600, 550) << QRect(0, 0, 1024, 500) << frame << QSize(720, 550);
        QTest::newRow("width too") << QSize(1400, 860) << QSize(600, 550) << QRect(0, 0, 1024, 768) << frame
                                   << QSize(1022, 745);
        QTest::newRow("no screen known")
            << QSize(720, 860) << QSize(600, 550) << QRect() << QMargins() << QSize(720, 860);
    }
    void fitted()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        QFETCH(QSize, result);
        QCOMPARE(WindowPlacement::fitted(wanted, minimum, area, frame), result);
    }

    void centred_data()
    {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("corner");
        const QRect area(0, 30, 1280, 994); // a panel 30 high at the top
        QTest::newRow("over the parent")
            << QSize(300, 400) << QRect(100, 100, 900, 800) << area << QPoint(400, 300);
        QTest::newRow("parent near the bottom: moved up")
            << QSize(600, 650) << QRect(100, 700, 900, 324) << area << QPoint(250, 374);
        QTest::newRow("parent off the left: moved in")
            << QSize(600, 400) << QRect(-500, 100, 600, 400) << area << QPoint(0, 100);
        QTest::newRow("taller than the room: at the top")
            << QSize(600, 1100) << QRect(100, 100, 900, 800) << area << QPoint(250, 30);
        QTest::newRow("wider than the room: at the left")
            << QSize(1400, 400) << QRect(100, 100, 900, 800) << area << QPoint(0, 300);
        QTest::newRow("on the screen itself") << QSize(722, 883) << area << area << QPoint(279, 85);
    }
    void centred()
    {
        QFETCH(QSize, frameSize);
        QFETCH(QRect, over);
        QFETCH(QRect, area);
        QFETCH(QPoint, corner);
        QCOMPARE(WindowPlacement::centred(frameSize, over, area), corner);
    }
};

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "windowplacementtest.moc"
