#include "language/templateformatter.h"

#include <QStringBuilder>

#include <cmath>

namespace {

// One conversion read at `start` (which holds '%'): how many characters it spans, which
// argument it takes (-1 for "%%") and whether it wants an integer. `length` 0: not one we know.
struct Conversion
{
    qsizetype length = 0;
    qsizetype argument = -1;
    bool integer = false;
};

Conversion readConversion(const QString &text, qsizetype start, qsizetype nextSequential)
{
    qsizetype i = start + 1;
    if (i < text.size() && text.at(i) == u'%')
        return {2, -1, false};

    Conversion conversion;
    conversion.argument = nextSequential;
    // A position: one or more digits and '$'. Positions count from 1.
    qsizetype digitsEnd = i;
    while (digitsEnd < text.size() && text.at(digitsEnd).isDigit() && digitsEnd - i < 3)
        ++digitsEnd;
    if (digitsEnd > i && digitsEnd < text.size() && text.at(digitsEnd) == u'$') {
        conversion.argument = text.mid(i, digitsEnd - i).toLongLong() - 1;
        i = digitsEnd + 1;
        if (conversion.argument < 0)
            return {};
    }
    if (i < text.size() && text.at(i) == u'@') {
        conversion.length = i + 1 - start;
        return conversion;
    }
    // d, ld, lld.
    qsizetype longs = 0;
    while (i < text.size() && text.at(i) == u'l' && longs < 2) {
        ++longs;
        ++i;
    }
    if (i < text.size() && text.at(i) == u'd') {
        conversion.length = i + 1 - start;
        conversion.integer = true;
        return conversion;
    }
    return {};
}

QString asText(const QVariant &value, bool integer)
{
    if (integer) {
        bool whole = false;
        const qlonglong number = value.toLongLong(&whole);
        const double real = value.toDouble();
        // toLongLong() also truncates 2.5 and accepts "12"; only a value that is a whole
        // number as it stands is shown as one.
        if (whole && value.typeId() != QMetaType::QString && std::isfinite(real) && real == double(number))
            return QString::number(number);
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

namespace TemplateFormatter {

QString format(const QString &templateText, const QVariantList &arguments)
{
    QString result;
    result.reserve(templateText.size() + 16 * arguments.size());
    qsizetype nextSequential = 0;
    qsizetype copiedFrom = 0;
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        if (templateText.at(i) != u'%')
            continue;
        const Conversion conversion = readConversion(templateText, i, nextSequential);
        if (conversion.length == 0)
            continue; // shown as it stands
        result += QStringView(templateText).mid(copiedFrom, i - copiedFrom);
        if (conversion.argument == -1) {
            result += u'%';
        } else if (conversion.argument < arguments.size()) {
            result += asText(arguments.at(conversion.argument), conversion.integer);
        } else {
            result += QStringView(templateText).mid(i, conversion.length);
        }
        if (conversion.argument >= 0)
            nextSequential = conversion.argument + 1;
        copiedFrom = i + conversion.length;
        i += conversion.length - 1;
    }
    result += QStringView(templateText).mid(copiedFrom);
    return result;
}

} // namespace TemplateFormatter
