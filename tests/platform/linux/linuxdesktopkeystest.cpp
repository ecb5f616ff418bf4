// What a Linux desktop calls the keys of stored names.

#include "platform/linux/linuxdesktopkeys.h"

#include <QTest>

using namespace Qt::StringLiterals;

class LinuxDesktopKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void keysHaveTheDesktopsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label"); // empty: the name itself
        QTest::newRow("Command") << u"Command"_s << u"Super"_s;
        QTest::newRow("Option") << u"Option"_s << u"Alt"_s;
        QTest::newRow("Control") << u"Control"_s << u"Ctrl"_s;
        QTest::newRow("Shift") << u"Shift"_s << u"Shift"_s;
        QTest::newRow("RightCommand") << u"RightCommand"_s << u"Right Super"_s;
        QTest::newRow("RightOption") << u"RightOption"_s << u"Right Alt"_s;
        QTest::newRow("RightControl") << u"RightControl"_s << u"Right Ctrl"_s;
        QTest::newRow("RightShift") << u"RightShift"_s << u"Right Shift"_s;
        QTest::newRow("a letter") << u"K"_s << QString();
        QTest::newRow("Space") << u"Space"_s << QString();
        QTest::newRow("Tab") << u"Tab"_s << QString();
        // Names match exactly, as stored.
        QTest::newRow("lower case") << u"command"_s << QString();
        QTest::newRow("a word containing one") << u"CommandK"_s << QString();
    }

    void keysHaveTheDesktopsNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        const std::optional<QString> text = LinuxDesktopKeys().label(name);
        QCOMPARE(text.has_value(), !label.isEmpty());
        QCOMPARE(text.value_or(QString()), label);
    }
};

QTEST_GUILESS_MAIN(LinuxDesktopKeysTest)
#include "linuxdesktopkeystest.moc"
