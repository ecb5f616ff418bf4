#include <QTest>

class StubsimmainqueueTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubsimmainqueueTest)
#include "simmainqueuetest.moc"
