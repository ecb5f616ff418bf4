#include <QTest>

class StubnotificationcenterTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubnotificationcenterTest)
#include "notificationcentertest.moc"
