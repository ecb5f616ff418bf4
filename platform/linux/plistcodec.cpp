#include "platform/linux/plistcodec.h"

#include <QDateTime>
#include <QList>

#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

struct PlistFree
{
    void operator()(void *node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

constexpr qint64 kMsPerDay = 86'400'000;
const QDate kFirstDay(1, 1, 1);
const QDate kLastDay(9999, 12, 31);

// The date element's text is swapped for "<date>" + placeholder + "</date>" before libplist
// parses a file: the placeholder is a whole-second date in 32-bit range whose offset from
// kPlaceholderBase is the index of the real text. An index rather than document order, because
// libplist drops the earlier of two equal dictionary keys, and a comment may hold "<date>".
constexpr qint64 kPlaceholderBase = qint64(std::numeric_limits<qint32>::min()) + 1;
constexpr qint64 kReferenceMs = 978'307'200'000; // 1 January 2001 in Unix milliseconds

bool dateInRange(const QDateTime &dt)
{
    if (!dt.isValid())
        return false;
    const QDate day = dt.toUTC().date();
    return day >= kFirstDay && day <= kLastDay;
}

bool stringInRange(const QString &s)
{
    return s.isValidUtf16() && !s.contains(QChar(u'\0'));
}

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
    if (!day.isValid() || !time.isValid() || day < kFirstDay)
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

struct DateScan
{
    QByteArray xml; // the text with placeholders
    QList<QDateTime> dates;
};

// Takes out the text of every <date> element outside comments and CDATA sections.
std::optional<DateScan> takeDates(const QByteArray &xml, QString *error)
{
    DateScan scan;
    qsizetype copied = 0;
    for (qsizetype pos = xml.indexOf('<'); pos >= 0; pos = xml.indexOf('<', pos)) {
        const char *skipTo = startsAt(xml, pos, "<!--") ? "-->"
            : startsAt(xml, pos, "<![CDATA[")           ? "]]>"
                                                        : nullptr;
        if (skipTo) {
            pos = xml.indexOf(skipTo, pos);
            if (pos < 0)
                break;
            continue;
        }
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

} // namespace

namespace PlistCodec {

bool canHold(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray:
        return true;
    case QMetaType::QString:
        return stringInRange(value.toString());
    case QMetaType::QDateTime:
        return dateInRange(value.toDateTime());
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant &item : list) {
            if (!canHold(item))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!stringInRange(it.key()) || !canHold(it.value()))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace PlistCodec

namespace {

class Encoder
{
public:
    // The node of `value`, or null when it cannot be held. Dates become placeholders whose
    // text is kept, in document order, for the written XML.
    plist_t node(const QVariant &value);
    plist_t dict(const QVariantMap &map);

    QList<QByteArray> dateTexts;
    QString error;
};

plist_t Encoder::dict(const QVariantMap &map)
{
    PlistPtr node(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!stringInRange(it.key())) {
            error = QStringLiteral("key holds no text XML can carry");
            return nullptr;
        }
        plist_t item = this->node(it.value());
        if (!item)
            return nullptr;
        plist_dict_set_item(node.get(), it.key().toUtf8().constData(), item);
    }
    return node.release();
}

plist_t Encoder::node(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::LongLong:
        // libplist 2.2 keeps integers as uint64 and writes them back as signed 64-bit numbers.
        return plist_new_uint(quint64(value.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QString: {
        const QString s = value.toString();
        if (!stringInRange(s)) {
            error = QStringLiteral("a string holding U+0000 or broken UTF-16");
            return nullptr;
        }
        return plist_new_string(s.toUtf8().constData());
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), quint64(data.size()));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dateInRange(dt)) {
            error = QStringLiteral("a date outside the years 1 to 9999");
            return nullptr;
        }
        dateTexts.append(dateText(dt));
        return plist_new_date(0, 0);
    }
    case QMetaType::QVariantList: {
        PlistPtr array(plist_new_array());
        const QVariantList list = value.toList();
        for (const QVariant &item : list) {
            plist_t child = node(item);
            if (!child)
                return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case QMetaType::QVariantMap:
        return dict(value.toMap());
    default:
        break;
    }
    error = QStringLiteral("a value of type %1 cannot be held").arg(QLatin1String(value.typeName()));
    return nullptr;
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

class Decoder
{
public:
    explicit Decoder(QList<QDateTime> dates)
        : m_dates(std::move(dates))
    { }
    std::optional<QVariant> value(plist_t node);
    std::optional<QVariantMap> dict(plist_t node);

    QString error;

private:
    std::optional<QVariant> integer(plist_t node);
    QDateTime date(plist_t node) const;
    QList<QDateTime> m_dates;
};

std::optional<QVariant> Decoder::integer(plist_t node)
{
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    if (qint64(raw) < 0) {
        // libplist 2.2 reads "-1" and "18446744073709551615" into the same uint64 and says
        // which it was only when writing the node back.
        char *xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(node, &xml, &length);
        const bool negative = xml && QByteArrayView(xml, length).contains("<integer>-");
        plist_to_xml_free(xml);
        if (!negative) {
            error = QStringLiteral("integer %1 beyond the 64-bit signed range").arg(quint64(raw));
            return std::nullopt;
        }
    }
    return QVariant(qint64(raw));
}

QDateTime Decoder::date(plist_t node) const
{
    int32_t sec = 0;
    int32_t usec = 0;
    plist_get_date_val(node, &sec, &usec);
    const qint64 index = qint64(sec) - kPlaceholderBase;
    if (usec == 0 && index >= 0 && index < m_dates.size())
        return m_dates.at(index);
    // An element our scan did not see (such as <date/>): libplist's own reading.
    return QDateTime::fromMSecsSinceEpoch(kReferenceMs + qint64(sec) * 1000 + usec / 1000, Qt::UTC);
}

std::optional<QVariant> Decoder::value(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN:
        return QVariant(plist_bool_val_is_true(node) != 0);
    case PLIST_UINT:
        return integer(node);
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *s = plist_get_string_ptr(node, &length);
        return QVariant(QString::fromUtf8(s, qsizetype(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *data = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(data, qsizetype(length)));
    }
    case PLIST_DATE:
        return QVariant(date(node));
    case PLIST_ARRAY: {
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        std::unique_ptr<void, decltype(&std::free)> iterGuard(it, &std::free);
        for (plist_t item = nullptr;;) {
            plist_array_next_item(node, it, &item);
            if (!item)
                break;
            std::optional<QVariant> v = value(item);
            if (!v)
                return std::nullopt;
            list.append(std::move(*v));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        std::optional<QVariantMap> map = dict(node);
        if (!map)
            return std::nullopt;
        return QVariant(*map);
    }
    case PLIST_UID: {
        // A keyed-archive reference, read by libplist out of {"CF$UID": n}; kept in that form.
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return QVariant(QVariantMap{ { QStringLiteral("CF$UID"), QVariant(qint64(uid)) } });
    }
    default:
        error = QStringLiteral("a value of no property-list kind");
        return std::nullopt;
    }
}

std::optional<QVariantMap> Decoder::dict(plist_t node)
{
    QVariantMap map;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    std::unique_ptr<void, decltype(&std::free)> iterGuard(it, &std::free);
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!key)
            break;
        const QString name = QString::fromUtf8(key);
        std::free(key);
        std::optional<QVariant> v = value(item);
        if (!v)
            return std::nullopt;
        map.insert(name, std::move(*v));
    }
    return map;
}

} // namespace

namespace PlistCodec {

std::optional<QByteArray> toXml(const QVariantMap &values, QString *error)
{
    Encoder encoder;
    PlistPtr root(encoder.dict(values));
    if (!root) {
        if (error)
            *error = encoder.error;
        return std::nullopt;
    }
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) {
        if (error)
            *error = QStringLiteral("libplist wrote no XML");
        return std::nullopt;
    }
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    if (encoder.dateTexts.isEmpty())
        return bytes;
    std::optional<QByteArray> withDates = withDateTexts(bytes, encoder.dateTexts);
    if (!withDates && error)
        *error = QStringLiteral("libplist wrote fewer dates than it was given");
    return withDates;
}

std::optional<QVariantMap> fromXml(const QByteArray &xml, QString *error)
{
    if (xml.size() > qsizetype(std::numeric_limits<uint32_t>::max())) {
        if (error)
            *error = QStringLiteral("file too large");
        return std::nullopt;
    }
    std::optional<DateScan> scan = xml.contains("<date>") ? takeDates(xml, error) : DateScan{ xml, {} };
    if (!scan)
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_xml(scan->xml.constData(), uint32_t(scan->xml.size()), &parsed);
    PlistPtr root(parsed);
    if (!root) {
        if (error)
            *error = QStringLiteral("not an XML property list, or cut short");
        return std::nullopt;
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        if (error)
            *error = QStringLiteral("top level is not a dictionary");
        return std::nullopt;
    }
    Decoder decoder(std::move(scan->dates));
    std::optional<QVariantMap> values = decoder.dict(root.get());
    if (!values && error)
        *error = decoder.error;
    return values;
}

} // namespace PlistCodec
