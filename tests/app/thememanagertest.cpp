/*
 * Runs a test class without any test functions and without a GUI.
 */
#include <QTest>

class StubthememanagerTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StubthememanagerTest)
#include "thememanagertest.moc"
