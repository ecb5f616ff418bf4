#include <QTest>

class StublocaleTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StublocaleTest)
#include "localetest.moc"
