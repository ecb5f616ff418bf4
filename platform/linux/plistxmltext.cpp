#include "platform/linux/plistxmltext.h"

#include <algorithm>
#include <cstdio>

namespace PlistXmlText {
namespace {

constexpr qint64 kMsPerDay = 86'400'000;

int digits(const QByteArray &s, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s.at(at + i);
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS[.fraction]Z", the form property lists use; a fraction finer than a
// millisecond is cut to the millisecond.
std::optional<QDateTime> parseDate(const QByteArray &raw)
{
    const QByteArray s = raw.trimmed();
    if (s.size() < 20 || s.at(4) != '-' || s.at(7) != '-' || s.at(10) != 'T' || s.at(13) != ':'
        || s.at(16) != ':' || !s.endsWith('Z'))
        return std::nullopt;
    const QDate day(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
    const QTime time(digits(s, 11, 2), digits(s, 14, 2), digits(s, 17, 2));
    if (!day.isValid() || !time.isValid() || day.year() < 1)
        return std::nullopt;
    int ms = 0;
    if (s.size() > 20) {
        const qsizetype fractionDigits = s.size() - 21;
        if (s.at(19) != '.' || fractionDigits < 1)
            return std::nullopt;
        for (qsizetype i = 0; i < fractionDigits; ++i) {
            const int d = digits(s, 20 + i, 1);
            if (d < 0)
                return std::nullopt;
            if (i < 3)
                ms = ms * 10 + d;
        }
        for (qsizetype i = fractionDigits; i < 3; ++i)
            ms *= 10;
    }
    return QDateTime(day, time, Qt::UTC).addMSecs(ms);
}

QByteArray placeholderText(qsizetype index)
{
    const qint64 secs = kPlaceholderBase + index;
    return dateText(QDateTime::fromMSecsSinceEpoch(kReferenceMs + secs * 1000, Qt::UTC));
}

bool startsAt(const QByteArray &s, qsizetype at, const char *prefix)
{
    return QByteArrayView(s).sliced(at).startsWith(prefix);
}

// Where the comment, CDATA section or processing instruction opening at `at` ends, or null
// when none opens there. The text inside holds no elements, as libplist reads it.
const char *sectionEnd(const QByteArray &xml, qsizetype at)
{
    return startsAt(xml, at, "<!--")     ? "-->"
        : startsAt(xml, at, "<![CDATA[") ? "]]>"
        : startsAt(xml, at, "<?")        ? "?>"
                                         : nullptr;
}

// The next '<' from `from` on that opens a tag outside comments, CDATA sections and processing
// instructions, or -1.
qsizetype nextTag(const QByteArray &xml, qsizetype from)
{
    for (qsizetype pos = xml.indexOf('<', from); pos >= 0; pos = xml.indexOf('<', pos)) {
        const char *skipTo = sectionEnd(xml, pos);
        if (!skipTo)
            return pos;
        pos = xml.indexOf(skipTo, pos);
        if (pos < 0)
            break;
    }
    return -1;
}

bool isNameEnd(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

QByteArray dateText(const QDateTime &dt)
{
    const qint64 ms = dt.toMSecsSinceEpoch();
    const qint64 msOfDay = ((ms % kMsPerDay) + kMsPerDay) % kMsPerDay;
    const QDate day = QDate(1970, 1, 1).addDays((ms - msOfDay) / kMsPerDay);
    const int secs = int(msOfDay / 1000);
    const int fraction = int(msOfDay % 1000);
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", day.year(), day.month(),
        day.day(), secs / 3600, secs / 60 % 60, secs % 60);
    if (fraction != 0)
        n += std::snprintf(text + n, sizeof text - size_t(n), ".%03d", fraction);
    text[n++] = 'Z';
    return QByteArray(text, n);
}

// Takes out the text of every <date> element outside comments, CDATA sections and processing
// instructions.
std::optional<DateScan> takeDates(const QByteArray &xml, QString *error)
{
    DateScan scan;
    qsizetype copied = 0;
    for (qsizetype pos = nextTag(xml, 0); pos >= 0; pos = nextTag(xml, pos)) {
        if (!startsAt(xml, pos, "<date>")) {
            ++pos;
            continue;
        }
        const qsizetype textStart = pos + 6;
        const qsizetype textEnd = xml.indexOf("</date>", textStart);
        if (textEnd < 0)
            break; // libplist refuses the unclosed element
        const QByteArray text = xml.mid(textStart, textEnd - textStart);
        const std::optional<QDateTime> date = parseDate(text);
        if (!date) {
            if (error)
                *error = QStringLiteral("not a date: ") + QString::fromUtf8(text.left(40));
            return std::nullopt;
        }
        scan.xml.append(QByteArrayView(xml).sliced(copied, textStart - copied));
        scan.xml.append(placeholderText(scan.dates.size()));
        scan.dates.append(*date);
        copied = textEnd;
        pos = textEnd + 7;
    }
    scan.xml.append(QByteArrayView(xml).sliced(copied));
    return scan;
}

// Puts the real date texts in place of libplist's whole-second ones. libplist escapes '<' in
// strings and keys, so every "<date>" in its output is a date element, in document order.
std::optional<QByteArray> withDateTexts(const QByteArray &xml, const QList<QByteArray> &texts)
{
    QByteArray out;
    out.reserve(xml.size() + texts.size() * 4);
    qsizetype copied = 0;
    for (const QByteArray &text : texts) {
        const qsizetype start = xml.indexOf("<date>", copied);
        const qsizetype end = start < 0 ? -1 : xml.indexOf("</date>", start);
        if (end < 0)
            return std::nullopt;
        out.append(QByteArrayView(xml).sliced(copied, start + 6 - copied));
        out.append(text);
        copied = end;
    }
    out.append(QByteArrayView(xml).sliced(copied));
    return out;
}

// Whether <array> and <dict> elements nest deeper than `limit` in the text. libplist parses
// without recursion but frees its tree recursively, so a deep file has to be refused before
// libplist builds it. A linear scan of the tags: an empty element (<array/>) nests nothing, and
// a stray closing tag never lowers the count below zero, so the count is never less than
// libplist's own.
bool nestsDeeperThan(const QByteArray &xml, int limit)
{
    int depth = 0;
    for (qsizetype pos = nextTag(xml, 0); pos >= 0; pos = nextTag(xml, pos)) {
        const bool closing = pos + 1 < xml.size() && xml.at(pos + 1) == '/';
        const qsizetype nameStart = pos + (closing ? 2 : 1);
        const qsizetype end = xml.indexOf('>', nameStart);
        if (end < 0)
            break;
        qsizetype nameEnd = nameStart;
        while (nameEnd < end && !isNameEnd(xml.at(nameEnd)))
            ++nameEnd;
        const QByteArrayView name = QByteArrayView(xml).sliced(nameStart, nameEnd - nameStart);
        if (name == "array" || name == "dict") {
            if (closing)
                depth = std::max(depth - 1, 0);
            else if (xml.at(end - 1) != '/' && ++depth > limit)
                return true;
        }
        pos = end + 1;
    }
    return false;
}

} // namespace PlistXmlText
