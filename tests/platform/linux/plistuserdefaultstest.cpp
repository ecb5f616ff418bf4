#include <QTest>

class StubplistuserdefaultsTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubplistuserdefaultsTest)
#include "plistuserdefaultstest.moc"
