#include "theme/color.h"

#include <QChar>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Letters, marks and digits of any script count as the text itself; everything else at the
// ends (number sign, spaces, punctuation, symbols, stray surrogates) is wrapping.
bool isAlphanumeric(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other: return true;
    default: return false;
    }
}

QStringView trimmedToAlphanumerics(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const bool pair
            = begin + 1 < end && text[begin].isHighSurrogate() && text[begin + 1].isLowSurrogate();
        const char32_t cp
            = pair ? QChar::surrogateToUcs4(text[begin], text[begin + 1]) : text[begin].unicode();
        if (isAlphanumeric(cp))
            break;
        begin += pair ? 2 : 1;
    }
    while (end > begin) {
        const bool pair
            = end - 2 >= begin && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
        const char32_t cp
            = pair ? QChar::surrogateToUcs4(text[end - 2], text[end - 1]) : text[end - 1].unicode();
        if (isAlphanumeric(cp))
            break;
        end -= pair ? 2 : 1;
    }
    return text.sliced(begin, end - begin);
}

// What a reader counts as characters: "6" followed by a combining accent is one.
qsizetype characterCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads an unsigned hexadecimal number the way the usual text scanners do: leading white space
// skipped, an optional 0x or 0X, then ASCII hex digits up to the first other character. Nothing
// readable gives 0. Past 64 bits the value saturates at the maximum rather than wrapping; no
// text that long has a colour length, so the choice never shows in a colour, it only keeps the
// arithmetic defined.
quint64 scanHex(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    quint64 value = 0;
    constexpr quint64 max = std::numeric_limits<quint64>::max();
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value > (max >> 4) ? max : (value << 4) | quint64(digit);
    }
    return value;
}

int byteAt(quint64 value, int shift) { return int((value >> shift) & 0xFF); }

} // namespace

namespace Color {

QColor fromHex(QStringView text)
{
    const QStringView trimmed = trimmedToAlphanumerics(text);
    const quint64 n = scanHex(trimmed);
    switch (characterCount(trimmed)) {
    case 8: return QColor(byteAt(n, 16), byteAt(n, 8), byteAt(n, 0), byteAt(n, 24));
    case 6: return QColor(byteAt(n, 16), byteAt(n, 8), byteAt(n, 0));
    case 3: return QColor(int((n >> 8) & 0xF) * 17, int((n >> 4) & 0xF) * 17, int(n & 0xF) * 17);
    default: return QColor(0, 0, 0);
    }
}

QColor withOpacity(QColor color, double opacity)
{
    // NaN compares false both ways; it means no sensible opacity, so the colour vanishes.
    const double clamped = opacity >= 0.0 ? std::min(opacity, 1.0) : 0.0;
    color.setAlphaF(float(color.alphaF() * clamped));
    return color;
}

} // namespace Color

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

namespace Color {

QColor blendedOver(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    const auto mix = [a](double t, double b) { return float(t * a + b * (1 - a)); };
    return QColor::fromRgbF(
        mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()), mix(top.blueF(), bottom.blueF()));
}

double contrastRatio(const QColor &text, const QColor &background)
{
    const double a = luminance(blendedOver(text, background));
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor &text, const QColor &background, double minimum)
{
    if (contrastRatio(text, background) >= minimum)
        return text;
    const QColor seen = blendedOver(text, background).toHsl();
    // The lighter side wins where black would contrast less than white.
    const bool darker = luminance(background) > 0.179;
    const float hue = std::max(0.f, seen.hslHueF()); // -1 for a grey
    const float saturation = seen.hslSaturationF();
    for (int step = 1; step <= 100; ++step) {
        const float lightness
            = std::clamp(seen.lightnessF() + (darker ? -0.01f : 0.01f) * float(step), 0.f, 1.f);
        const QColor shade = QColor::fromHslF(hue, saturation, lightness).toRgb();
        if (contrastRatio(shade, background) >= minimum)
            return shade;
    }
    return darker ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

} // namespace Color
