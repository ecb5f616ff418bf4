/*
 * Runs a table of templates through TemplateFormatter::format and compares each result with the
 * exact text expected. format_data() builds the rows, and Qt Test then calls format() once per
 * row, which fetches the three columns by name. The rows fall into conversions that are filled in,
 * conversions that find no argument, and sequences that must come out unchanged.
 */
#include "language/templateformatter.h"

#include <QTest>

class TemplateFormatterTest : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
};

void TemplateFormatterTest::format_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("expected");

    const QVariantList oneNumber{qlonglong(12)};
    QTest::newRow("object") << u"Used %@ times"_qs << QVariantList{u"many"_qs} << u"Used many times"_qs;
    QTest::newRow("number as object") << u"%@ uses"_qs << oneNumber << u"12 uses"_qs;
    // The first two arguments are plain ints and the third a qlonglong, so the length letters need
    // not match the stored type.
    QTest::newRow("d ld lld") << u"%d/%ld/%lld"_qs << QVariantList{1, 2, qlonglong(3)} << u"1/2/3"_qs;
    // This is 2^53 + 1, which a double cannot hold: a detour through double would print
    // 9007199254740992.
    QTest::newRow("large integer") << u"%lld"_qs << QVariantList{qlonglong(9'007'199'254'740'993)}
                                   << u"9007199254740993"_qs;
    QTest::newRow("negative") << u"%d"_qs << QVariantList{-4} << u"-4"_qs;
    // A doubled percent sign prints one and uses up no argument, so 12 is still there for %lld.
    QTest::newRow("percent") << u"100%% of %lld%%"_qs << oneNumber << u"100% of 12%"_qs;
    // Positions count from 1: %2$@ takes "Spring" and %1$lld takes 3.
    QTest::newRow("positional swapped")
        << u"%2$@ in %1$lld days"_qs << QVariantList{3, u"Spring"_qs} << u"Spring in 3 days"_qs;
    QTest::newRow("positional reused") << u"%1$@ %1$@"_qs << QVariantList{u"a"_qs} << u"a a"_qs;
    // A plain conversion goes on after the last position used: %2$@ takes "b", so %@ takes "c",
    // not "a".
    QTest::newRow("sequential after positional")
        << u"%2$@ %@"_qs << QVariantList{u"a"_qs, u"b"_qs, u"c"_qs} << u"b c"_qs;

    // A translation that does not match its arguments never reads past them.
    QTest::newRow("fewer arguments") << u"%@ and %@"_qs << QVariantList{u"one"_qs} << u"one and %@"_qs;
    QTest::newRow("no arguments") << u"%lld days"_qs << QVariantList{} << u"%lld days"_qs;
    QTest::newRow("more arguments") << u"just %@"_qs << QVariantList{u"this"_qs, u"not this"_qs}
                                    << u"just this"_qs;
    QTest::newRow("position past the end") << u"%3$@!"_qs << QVariantList{u"a"_qs} << u"%3$@!"_qs;
    // With positions counted from 1, zero would mean index -1, so it has to be rejected.
    QTest::newRow("position zero") << u"%0$@"_qs << QVariantList{u"a"_qs} << u"%0$@"_qs;
    // The number does not fit in 32 bits and must not wrap round to a valid position.
    QTest::newRow("huge position") << u"%99999999999$@"_qs << QVariantList{u"a"_qs} << u"%99999999999$@"_qs;

    // Conversions that are not ours are shown as they stand.
    QTest::newRow("printf string") << u"%s uses"_qs << oneNumber << u"%s uses"_qs;
    QTest::newRow("float hex pointer") << u"%f %x %p %n"_qs << QVariantList{1, 2, 3, 4} << u"%f %x %p %n"_qs;
    // Up to two l's are accepted, as the rows above show; with four the whole sequence stays text.
    QTest::newRow("four l") << u"%lllld"_qs << oneNumber << u"%lllld"_qs;
    QTest::newRow("lone percent at end") << u"50%"_qs << oneNumber << u"50%"_qs;
    QTest::newRow("width") << u"%5d"_qs << oneNumber << u"%5d"_qs;
    QTest::newRow("positional unknown") << u"%1$s"_qs << oneNumber << u"%1$s"_qs;

    // An integer conversion given something else shows that value as text, not garbage.
    QTest::newRow("d given text") << u"%d times"_qs << QVariantList{u"seven"_qs} << u"seven times"_qs;
    QTest::newRow("d given fraction") << u"%lld"_qs << QVariantList{2.5} << u"2.5"_qs;
    QTest::newRow("d given whole double") << u"%lld"_qs << QVariantList{4.0} << u"4"_qs;
    QTest::newRow("object given fraction") << u"%@"_qs << QVariantList{0.1} << u"0.1"_qs;
    QTest::newRow("empty template") << QString() << oneNumber << QString();
    QTest::newRow("non-latin") << u"还有 %lld 天"_qs << QVariantList{19} << u"还有 19 天"_qs;
}

void TemplateFormatterTest::format()
{
    QFETCH(QString, templateText);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(TemplateFormatter::format(templateText, arguments), expected);
}

QTEST_GUILESS_MAIN(TemplateFormatterTest)
#include "templateformattertest.moc"
