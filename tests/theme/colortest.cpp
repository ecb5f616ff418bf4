#include "theme/color.h"

#include <QTest>

#include <cmath>
#include <limits>

class ColorTest : public QObject
{
    Q_OBJECT

private slots:
    void fromHex_data();
    void fromHex();
    void fromHexOfHugeText();
    void withOpacity_data();
    void withOpacity();
    void contrastRatio_data();
    void contrastRatio();
    void readableOnKeepsTheHue_data();
    void readableOnKeepsTheHue();
};

void ColorTest::fromHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");

    const QColor black(0, 0, 0);
    const QColor tailwindBlue(59, 130, 246);

    QTest::addRow("number sign, six digits") << QStringLiteral("#3B82F6") << tailwindBlue;
    QTest::addRow("lower case") << QStringLiteral("3b82f6") << tailwindBlue;
    // The first pair is the alpha: 0x80 is 128, and FF0000 is the red.
    QTest::addRow("eight digits are ARGB") << QStringLiteral("80FF0000") << QColor(255, 0, 0, 128);
    // Each digit is repeated: F, 0, A become FF, 00, AA, which is 255, 0, 170.
    QTest::addRow("three digits are doubled") << QStringLiteral("F0A") << QColor(255, 0, 170);
    // Five is not a colour length, so the digits do not count and the result is opaque black.
    QTest::addRow("five digits") << QStringLiteral("12345") << black;
    QTest::addRow("empty") << QString() << black;
    QTest::addRow("only wrapping") << QStringLiteral("#  ") << black;
    QTest::addRow("three letters, no digits") << QStringLiteral("XYZ") << black;
    // The prefix is read as such but still counted, so the six digits land in the low bytes
    // of an ARGB value whose alpha is 0.
    QTest::addRow("0x prefix") << QStringLiteral("0x3B82F6") << QColor(59, 130, 246, 0);
    // Three characters pick the short form, while the value read is just 0xF. Its digits are 0, 0,
    // F, and the last doubles to a blue of 255.
    QTest::addRow("0X prefix, three digits") << QStringLiteral("0XF") << QColor(0, 0, 255);
    QTest::addRow("surrounding white space") << QStringLiteral("  #3B82F6\n\t") << tailwindBlue;
    QTest::addRow("surrounding punctuation") << QStringLiteral("(#3B82F6);") << tailwindBlue;
    // Reading stops at the space with 0x3B, but all six characters count, so the value is split as
    // 00, 00, 3B.
    QTest::addRow("white space inside") << QStringLiteral("3B 2F6") << QColor(0, 0, 0x3B);
    // Reading stops at the G: 0x12, split as six characters.
    QTest::addRow("non-hex letter inside") << QStringLiteral("12G456") << QColor(0, 0, 0x12);
    QTest::addRow("non-hex letter first") << QStringLiteral("G23456") << black;
    // The NUL counts as a character and ends the reading: three characters with the value 0xF give
    // full blue, as with "0XF" above.
    QTest::addRow("embedded NUL") << (QStringLiteral("F") + QChar(u'\0') + QStringLiteral("A"))
                                  << QColor(0, 0, 255);
    // Past 64 bits the number saturates; such a text has no colour length, so it is black.
    QTest::addRow("seventeen digits") << QStringLiteral("FFFFFFFFFFFFFFFFF") << black;
    QTest::addRow("0x and twenty digits") << QStringLiteral("0x12345678901234567890") << black;
    // These look like FF0000 and have a valid length of six, but no digit is read, so the value is
    // 0.
    QTest::addRow("full-width letters are no hex digits")
        << QStringLiteral("\uFF26\uFF26\uFF10\uFF10\uFF10\uFF10") << black;
    QTest::addRow("emoji at both ends are trimmed")
        << QStringLiteral("\U0001F600#3B82F6\U0001F600") << tailwindBlue;
    QTest::addRow("lone surrogate at an end is trimmed")
        << (QChar(0xD800) + QStringLiteral("F0A")) << QColor(255, 0, 170);
    // Unlike the combining accent below, this letter is a character of its own; seven is not a
    // colour length.
    QTest::addRow("accented letter adds a character") << QStringLiteral("3B82F6\u00E9") << black;
    // A combining accent belongs to the 6 before it: still six characters, and reading stops at it.
    QTest::addRow("combining accent") << QStringLiteral("3B82F6\u0301") << tailwindBlue;
}

void ColorTest::fromHex()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);

    const QColor color = Color::fromHex(text);
    QCOMPARE(color, expected);
    QCOMPARE(color.spec(), QColor::Rgb);
}

void ColorTest::fromHexOfHugeText()
{
    // A million digits must neither overflow nor be taken for a colour. The next check puts the
    // bulk in the trimmed ends and leaves "F0A" to be read.
    QCOMPARE(Color::fromHex(QString(1'000'000, u'F')), QColor(0, 0, 0));
    QCOMPARE(Color::fromHex(QString(1'000'000, u'#') + QStringLiteral("F0A") + QString(1'000'000, u' ')),
        QColor(255, 0, 170));
}

void ColorTest::withOpacity_data()
{
    QTest::addColumn<double>("startAlpha");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("expectedAlpha");

    QTest::addRow("opaque") << 1.0 << 0.15 << 0.15;
    // The opacity multiplies the alpha already there instead of replacing it: 0.9 times 0.25 is
    // 0.225.
    QTest::addRow("layered opacities multiply") << 0.9 << 0.25 << 0.225;
    // An opacity of 3.0 acts as 1.0; unlimited, it would give an alpha of 1.5.
    QTest::addRow("above one keeps the alpha") << 0.5 << 3.0 << 0.5;
    QTest::addRow("negative clears") << 0.5 << -1.0 << 0.0;
    // NaN fails every ordered comparison, so a limit built from comparisons can let it through;
    // this row fixes the result at 0.
    QTest::addRow("NaN clears") << 0.5 << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void ColorTest::withOpacity()
{
    QFETCH(double, startAlpha);
    QFETCH(double, opacity);
    QFETCH(double, expectedAlpha);

    QColor color(16, 32, 48);
    color.setAlphaF(float(startAlpha));
    const QColor result = Color::withOpacity(color, opacity);
    // rgb() leaves the alpha out, so this compares red, green and blue alone.
    QCOMPARE(result.rgb(), color.rgb());
    // QColor keeps alpha as a 16-bit integer, in steps of about 0.000015, so the value read back
    // is slightly rounded and needs a tolerance.
    QVERIFY2(std::abs(result.alphaF() - expectedAlpha) < 1e-4, qPrintable(QString::number(result.alphaF())));
}

void ColorTest::contrastRatio_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("expected");
    QTest::addRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
    QTest::addRow("white on black, the same") << QColor(255, 255, 255) << QColor(0, 0, 0) << 21.0;
    QTest::addRow("same colour") << QColor(0x3B, 0x82, 0xF6) << QColor(0x3B, 0x82, 0xF6) << 1.0;
    // The pairs that could not be read: the recording prompt and the warning on the material.
    QTest::addRow("F9FAFB on EEEEEE") << QColor(0xF9, 0xFA, 0xFB) << QColor(0xEE, 0xEE, 0xEE) << 1.12;
    QTest::addRow("FAC238 on ECECEB") << QColor(0xFA, 0xC2, 0x38) << QColor(0xEC, 0xEC, 0xEB) << 1.38;
    // Translucent black is seen as the grey it makes over the background.
    QTest::addRow("black at 0.5 on ECECEC") << QColor(0, 0, 0, 128) << QColor(0xEC, 0xEC, 0xEC) << 3.87;
    QTest::addRow("transparent") << QColor(0, 0, 0, 0) << QColor(0xEC, 0xEC, 0xEC) << 1.0;
}

void ColorTest::contrastRatio()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, expected);
    const double ratio = Color::contrastRatio(text, background);
    QVERIFY2(std::abs(ratio - expected) < 0.01, qPrintable(QString::number(ratio)));
}

void ColorTest::readableOnKeepsTheHue_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("darker");
    QTest::addRow("readable already: unchanged")
        << QColor(0x11, 0x18, 0x27) << QColor(0xEC, 0xEC, 0xEC) << 4.5 << true;
    QTest::addRow("amber on light grey: darker amber")
        << QColor(0xF5, 0x9E, 0x0B) << QColor(0xEC, 0xEC, 0xEC) << 4.5 << true;
    QTest::addRow("violet on dark grey: lighter violet")
        << QColor(0x8B, 0x5C, 0xF6) << QColor(0x32, 0x32, 0x32) << 4.5 << false;
    QTest::addRow("near-white on light grey: a dark shade")
        << QColor(0xF9, 0xFA, 0xFB) << QColor(0xEC, 0xEC, 0xEC) << 4.5 << true;
    QTest::addRow("large text needs less")
        << QColor(0x8B, 0x5C, 0xF6) << QColor(0xEC, 0xEC, 0xEC) << 3.0 << true;
    QTest::addRow("a fill under white text")
        << QColor(0xF5, 0x9E, 0x0B) << QColor(255, 255, 255) << 4.5 << true;
}

void ColorTest::readableOnKeepsTheHue()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, minimum);
    QFETCH(bool, darker);
    const QColor shade = Color::readableOn(text, background, minimum);
    QVERIFY2(Color::contrastRatio(shade, background) >= minimum, qPrintable(shade.name()));
    if (Color::contrastRatio(text, background) >= minimum) {
        QCOMPARE(shade, text);
        return;
    }
    QCOMPARE(shade.lightnessF() < text.lightnessF(), darker);
    // The same hue, shaded, not another colour.
    if (text.hslSaturationF() > 0.1)
        QVERIFY2(std::abs(shade.hslHueF() - text.hslHueF()) < 0.02, qPrintable(shade.name()));
    // Not further than it needs to go.
    const QColor oneStepBack = QColor::fromHslF(shade.hslHueF() < 0 ? 0 : shade.hslHueF(),
        shade.hslSaturationF(), shade.lightnessF() + (darker ? 0.02f : -0.02f));
    QVERIFY(Color::contrastRatio(oneStepBack, background) < minimum);
}

QTEST_GUILESS_MAIN(ColorTest)
#include "colortest.moc"
