// The screens' endless motions in a real window under the test X server: each keeps moving
// within its range for as long as it is shown, and neither it nor the window's redraws step
// faster than the kit's bounded rate.

#include "uitest.h"

#include "platform/sim/simuserdefaults.h"

#include <QMetaProperty>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QUrl kScene
    = QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/app/motion/EndlessMotionScene.qml"));

} // namespace

class EndlessMotionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keepsMovingAtTheBoundedRate_data();
    void keepsMovingAtTheBoundedRate();

private:
    SimPlatform *m_sim = nullptr;
};

void EndlessMotionTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
}

void EndlessMotionTest::cleanup() { }

void EndlessMotionTest::keepsMovingAtTheBoundedRate_data()
{
    QTest::addColumn<QString>("shown");
    // The moving layer, the property that moves and the bounds of its way.
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("language picker glow") << u"picker"_s << u"picker"_s << QByteArray("drift") << 0.0 << 1.0;
    QTest::newRow("privacy inner ring")
        << u"privacy"_s << u"privacyRing0"_s << QByteArray("scale") << 0.9 << 1.0;
    QTest::newRow("privacy outer ring, after its delay")
        << u"privacy"_s << u"privacyRing2"_s << QByteArray("scale") << 0.9 << 1.0;
    QTest::newRow("accessibility gear")
        << u"accessibility"_s << u"accessibilityGearOrbit"_s << QByteArray("rotation") << 0.0 << 360.0;
    QTest::newRow("accessibility ring")
        << u"accessibility"_s << u"accessibilityRing"_s << QByteArray("scale") << 1.0 << 1.1;
    QTest::newRow("bluetooth bolt") << u"bluetooth"_s << u"bluetoothBoltSwing"_s << QByteArray("rotation")
                                    << -10.0 << 10.0;
    QTest::newRow("bluetooth rings") << u"bluetooth"_s << u"bluetoothRings"_s << QByteArray("opacity") << 0.5
                                     << 1.0;
    QTest::newRow("recording outline")
        << u"placeholder"_s << u"placeholderOutline"_s << QByteArray("opacity") << 0.3 << 0.8;
    QTest::newRow("empty state emblem")
        << u"empty"_s << u"emblemSymbol"_s << QByteArray("rotation") << -10.0 << 10.0;
}

void EndlessMotionTest::keepsMovingAtTheBoundedRate()
{
    QFETCH(QString, shown);
    QFETCH(QString, layer);
    QFETCH(QByteArray, property);
    QFETCH(double, low);
    QFETCH(double, high);
    UiTest::Scene scene(*m_sim, kScene, {{u"shown"_s, shown}}, QSize(600, 600));
    QVERIFY2(scene.ready(), qPrintable(scene.errors()));
    QQuickItem *moving = UiTest::findItem(scene.root(), layer);
    QVERIFY(moving);
    const QMetaProperty meta
        = moving->metaObject()->property(moving->metaObject()->indexOfProperty(property));
    QVERIFY(meta.hasNotifySignal());
    // Past any delay before a motion starts.
    scene.settle(800);

    QSignalSpy steps(moving, meta.notifySignal());
    QSignalSpy frames(moving->window(), &QQuickWindow::frameSwapped);
    constexpr int kSeconds = 3;
    double least = high;
    double most = low;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSeconds * 1000) {
        scene.settle(20);
        const double value = moving->property(property).toDouble();
        QVERIFY2(value >= low - 1e-9 && value <= high + 1e-9, qPrintable(QString::number(value)));
        least = std::min(least, value);
        most = std::max(most, value);
    }
    const double seconds = double(clock.elapsed()) / 1000;
    // Moving all along: a step in most of the bounded rate's frames (a busy machine drops some).
    QVERIFY2(steps.count() >= 3 * kSeconds, qPrintable(QString::number(steps.count())));
    QVERIFY(most > least);
    // At no more than 10 steps a second, and the window draws no more often than that; the
    // display's rate would give 60.
    QVERIFY2(steps.count() <= 11 * seconds + 1, qPrintable(QString::number(steps.count())));
    QVERIFY2(frames.count() <= 11 * seconds + 1, qPrintable(QString::number(frames.count())));
}

QTEST_MAIN(EndlessMotionTest)
#include "endlessmotiontest.moc"
