#include <QTest>

class StubsharedinstancesTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubsharedinstancesTest)
#include "sharedinstancestest.moc"
