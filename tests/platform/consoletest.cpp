/*
 * Checks that control characters, line separators and bidirectional controls in a text come out of
 * a console as visible escapes, while other text is unchanged. Each row goes through StdoutConsole
 * into a temporary file that is read back, and then through SimConsole, whose recorded lines must
 * show the same escapes.
 */
#include "platform/console.h"
#include "platform/sim/simplatform.h"

#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// Text from outside in a console line: what the real console writes to its file, one line per
// line, and what a backend of the base (the simulated one) is handed.
class ConsoleTest : public QObject
{
    Q_OBJECT

private slots:
    void outsideTextCannotForgeALineOrDriveTheTerminal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");

        // A null string marks a row whose text needs no escaping; the test function then expects
        // the text itself.
        const QString same; // written as it is
        QTest::newRow("plain") << u"KeyboardDeviceService - 设备已连接: bt_AA:BB"_s << same;
        QTest::newRow("Japanese, emoji, accents, no-break space")
            << u"キーボード ⌨️ 🎹 Clavier\u00A0é"_s << same;
        // Direct neighbours of the escaped ranges: U+2027 comes just before U+2028, U+202F just
        // after U+202E, and U+2065 and U+206A enclose U+2066 to U+2069.
        QTest::newRow("just outside the escaped ranges")
            << u"\u00A0\u2027\u202F\u2030\u2065\u206A ~"_s << same;
        // Backslashes are not doubled, so a real newline and the two characters \n look the same
        // once written.
        QTest::newRow("backslashes as they are") << u"key \\ and \"q\\\"d\" and \\n as text"_s << same;

        QTest::newRow("a forged line") << u"Keys\nShortcutService - 触发快捷键: Command+Q"_s
                                       << u"Keys\\nShortcutService - 触发快捷键: Command+Q"_s;
        QTest::newRow("carriage return overwriting the line")
            << u"Keys\rTarnello - ok"_s << u"Keys\\rTarnello - ok"_s;
        QTest::newRow("tab") << u"a\tb"_s << u"a\\tb"_s;
        QTest::newRow("clear screen, title, bell")
            << u"\x1b[2J\x1b]0;pwned\x07"_s << u"\\x1b[2J\\x1b]0;pwned\\x07"_s;
        // The literal carries its length, so the NUL in the middle does not end the string.
        QTest::newRow("NUL, other C0, DEL") << QString(u"a\0b\x01\x1f\x7f"_s) << u"a\\x00b\\x01\\x1f\\x7f"_s;
        QTest::newRow("C1: NEL and CSI") << u"a\u0085b\u009B31m\u0080"_s << u"a\\u{85}b\\u{9b}31m\\u{80}"_s;
        QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029"_s << u"a\\u{2028}b\\u{2029}"_s;
        QTest::newRow("bidirectional controls")
            << u"\u202Egnp.exe\u202C \u2066x\u2069 \u200E\u200F\u061C \u202A\u202B\u202D\u2067\u2068"_s
            << u"\\u{202e}gnp.exe\\u{202c} \\u{2066}x\\u{2069} \\u{200e}\\u{200f}\\u{61c} \\u{202a}\\u{202b}\\u{202d}\\u{2067}\\u{2068}"_s;
    }
    void outsideTextCannotForgeALineOrDriveTheTerminal()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        if (written.isNull())
            written = text;

        std::FILE *file = std::tmpfile();
        QVERIFY(file);
        {
            // The console is destroyed before the file is read back, but the file has to stay
            // open, as it is still used below.
            StdoutConsole console(file);
            console.writeLine(text);
            // A second line shows that the first ended with exactly one newline.
            console.writeLine(u"next"_s);
        }
        std::rewind(file);
        QByteArray bytes(4096, '\0');
        // Cuts the buffer to the bytes really read; a row's output has to fit in 4096.
        bytes.truncate(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), file)));
        std::fclose(file);
        QCOMPARE(QString::fromUtf8(bytes), written + u"\nnext\n"_s);

        SimConsole sim;
        // With key logging on, both ways of writing are expected to leave a line, each already
        // escaped.
        sim.setKeyLogging(true);
        sim.writeLine(text);
        sim.writeKeyLine(text);
        QCOMPARE(sim.lines(), (QStringList{written, written}));
    }
};

QTEST_GUILESS_MAIN(ConsoleTest)
#include "consoletest.moc"
