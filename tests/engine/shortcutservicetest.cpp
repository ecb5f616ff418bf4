#include <QTest>

class StubshortcutserviceTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubshortcutserviceTest)
#include "shortcutservicetest.moc"
