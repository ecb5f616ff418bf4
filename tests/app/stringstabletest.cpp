/*
 * Builds a test program without a GUI whose class declares no tests.
 */
#include <QTest>

class StubstringstableTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubstringstableTest)
#include "stringstabletest.moc"
