#include <QTest>

class StubshortcutstatsTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubshortcutstatsTest)
#include "shortcutstatstest.moc"
