/*
 * Runs an empty Qt Test class without a GUI application.
 */
#include <QTest>

class StubcolorTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubcolorTest)
#include "colortest.moc"
