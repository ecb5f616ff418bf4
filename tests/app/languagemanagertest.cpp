/*
 * Runs an empty Qt Test class without a GUI application.
 */
#include <QTest>

class StublanguagemanagerTest : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(StublanguagemanagerTest)
#include "languagemanagertest.moc"
