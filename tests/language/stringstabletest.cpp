/*
 * Checks the string table parser against fixture files, whose folder is found through
 * TARNELLO_TEST_DATA. Well-formed tables must give exactly the expected entries, whatever their
 * encoding; broken ones must give an error that names the line, and no entries. Each data row
 * names a file, whose raw bytes go straight to the parser, so decoding is tested along with the
 * syntax.
 */
#include "language/stringstable.h"

#include <QFile>
#include <QTest>

using Entries = QHash<QString, QString>;

namespace {

// Stops the whole run when a file cannot be opened. Returning no bytes instead would look like the
// empty table, which is valid.
QByteArray fixture(const QString &name)
{
    // Opened without text mode, so byte order marks and CRLF line ends reach the parser as they
    // are stored.
    QFile file(qEnvironmentVariable("TARNELLO_TEST_DATA") + QStringLiteral("/strings/parser/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// What every encoding of tricky.strings must read as.
Entries trickyEntries()
{
    // The map also fixes some rules: an entry without a value has its key as its text, the later
    // of two equal keys wins, and an empty key or value is allowed. The octal text is put together
    // from QChar values because it holds a NUL, which must not end the string.
    return {
        {QStringLiteral("plain"), QStringLiteral("Plain text")},
        {QStringLiteral("spaced"), QStringLiteral("Value with spaces")},
        {QStringLiteral("a=b;c"), QStringLiteral("key holds = and ;")},
        {QStringLiteral("escapes"),
            QStringLiteral("tab\there\nnewline\rreturn \"quoted\" 'single' back\\slash")},
        {QStringLiteral("octal"),
            QStringLiteral("ABC nul[") + QChar(0) + QStringLiteral("] ") + QChar(0x7F) + QStringLiteral("7")},
        {QStringLiteral("unicode"), QStringLiteral("café 中文")},
        {QStringLiteral("pair"), QStringLiteral("smile 😀!")},
        {QStringLiteral("literal"), QStringLiteral("中文 と 日本語 😀")},
        {QStringLiteral("multiline"), QStringLiteral("first\nsecond")},
        {QStringLiteral("bare.key-1/x:y$z+w"), QStringLiteral("bare_value")},
        {QStringLiteral("onlyKey"), QStringLiteral("onlyKey")},
        {QStringLiteral("bareOnly"), QStringLiteral("bareOnly")},
        {QStringLiteral("dup"), QStringLiteral("second")},
        {QStringLiteral("empty"), QString()},
        {QString(), QStringLiteral("empty key")},
        {QStringLiteral("comment/*inside*/string"), QStringLiteral("// not a comment")},
        {QStringLiteral("tight"), QStringLiteral("no spaces")},
        {QStringLiteral("after"), QStringLiteral("comment")},
        {QStringLiteral("last"), QStringLiteral("no newline at the end")},
    };
}

} // namespace

class StringsTableTest : public QObject
{
    Q_OBJECT
private slots:
    void readsWellFormedTables_data();
    void readsWellFormedTables();
    void malformedTableReadsAsEmpty_data();
    void malformedTableReadsAsEmpty();
};

void StringsTableTest::readsWellFormedTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Entries>("expected");

    // Four encodings of the same table share one expected map, so a difference points at the
    // decoding.
    QTest::newRow("UTF-8") << QStringLiteral("tricky.strings") << trickyEntries();
    QTest::newRow("UTF-8 with BOM") << QStringLiteral("tricky-utf8-bom.strings") << trickyEntries();
    QTest::newRow("UTF-16LE with BOM") << QStringLiteral("tricky-utf16le.strings") << trickyEntries();
    QTest::newRow("UTF-16BE with BOM") << QStringLiteral("tricky-utf16be.strings") << trickyEntries();
    QTest::newRow("CRLF and tabs") << QStringLiteral("crlf.strings")
                                   << Entries{{QStringLiteral("one"), QStringLiteral("1")},
                                          {QStringLiteral("two"), QStringLiteral("2")}};
    // A file without entries is well formed, so ok() must hold although the map is empty.
    QTest::newRow("empty file") << QStringLiteral("empty.strings") << Entries{};
    QTest::newRow("comments only") << QStringLiteral("comments-only.strings") << Entries{};
}

void StringsTableTest::readsWellFormedTables()
{
    QFETCH(QString, file);
    QFETCH(Entries, expected);

    const StringsTable::Result result = StringsTable::parse(fixture(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Compared key by key so that a failure names the entry that differs.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Checked before the value, because value() gives an empty string for an absent key and
        // the entry "empty" would then pass unnoticed.
        QVERIFY2(result.entries.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(result.entries.value(it.key()), it.value());
    }
    // The loop looks only at expected keys; the size catches an entry that should not be there.
    QCOMPARE(result.entries.size(), expected.size());
}

void StringsTableTest::malformedTableReadsAsEmpty_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("fault");

    // The file name also names the row. `fault` is a piece of the message, not the whole of it.
    const auto row = [](const char *file, int line, const char *fault) {
        QTest::newRow(file) << QString::fromLatin1(file) << line << QString::fromLatin1(fault);
    };
    row("bad-unterminated-string.strings", 2, "unterminated string");
    row("bad-unterminated-comment.strings", 2, "unterminated comment");
    row("bad-missing-equals.strings", 2, "expected '=' or ';'");
    row("bad-missing-semicolon.strings", 2, "expected ';'");
    row("bad-missing-semicolon-at-end.strings", 2, "expected ';'");
    row("bad-missing-value.strings", 2, "expected a value, found ';'");
    row("bad-missing-key.strings", 2, "expected a key, found '='");
    row("bad-stray-character.strings", 2, "expected a key, found '#'");
    // The backslash is doubled for C++, so the message has to contain \q.
    row("bad-unknown-escape.strings", 3, "unknown escape \\q");
    row("bad-short-unicode-escape.strings", 2, "four hex digits");
    // A surrogate is half of a character, so each of these three files fails for a missing or
    // wrong partner.
    row("bad-lone-high-surrogate.strings", 2, "unpaired surrogate");
    row("bad-high-surrogate-then-bmp.strings", 2, "unpaired surrogate");
    row("bad-lone-low-surrogate.strings", 2, "unpaired surrogate");
    row("bad-octal-above-ascii.strings", 2, "octal");
    row("bad-invalid-utf8.strings", 2, "invalid UTF-8");
    // Surrogates have no valid form in UTF-8, so this counts as an encoding fault and not as an
    // unpaired escape.
    row("bad-utf8-encoded-surrogate.strings", 2, "invalid UTF-8");
    // UTF-16 takes two bytes per unit, so a byte left over cannot be decoded.
    row("bad-utf16le-odd-length.strings", 2, "odd number of bytes");
    row("bad-utf16be-lone-surrogate.strings", 2, "unpaired surrogate in UTF-16");
}

void StringsTableTest::malformedTableReadsAsEmpty()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, fault);

    const StringsTable::Result result = StringsTable::parse(fixture(file));
    QVERIFY(!result.ok());
    QVERIFY2(result.error.startsWith(QStringLiteral("line %1: ").arg(line)), qPrintable(result.error));
    QVERIFY2(result.error.contains(fault), qPrintable(result.error));
    // Every fixture starts with a good entry: none of it may survive the fault.
    QVERIFY(result.entries.isEmpty());
}

// The parser needs no window or font, so the test runs without a display.
QTEST_GUILESS_MAIN(StringsTableTest)
#include "stringstabletest.moc"
