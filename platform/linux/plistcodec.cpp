#include "platform/linux/plistcodec.h"

#include "platform/linux/plistxmltext.h"
#include "platform/userdefaults.h"

#include <QDateTime>
#include <QList>
#include <QStringDecoder>

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Frees a node together with its children. A node attached to an array or dictionary belongs to
// that parent, so a PlistPtr may hold just a root or a container not yet attached.
struct PlistFree
{
    void operator()(void *node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Both bounds are inclusive and are compared with the UTC day.
const QDate kFirstDay(1, 1, 1);
const QDate kLastDay(9999, 12, 31);

bool dateInRange(const QDateTime &dt)
{
    if (!dt.isValid())
        return false;
    // The UTC day counts, not the local one: 00:30 on 1 January of year 1 at UTC+1 is still the
    // day before in UTC, so it is refused.
    const QDate day = dt.toUTC().date();
    return day >= kFirstDay && day <= kLastDay;
}

// Strings and keys reach libplist as NUL-terminated UTF-8, so U+0000 would cut them short, and a
// lone surrogate has no UTF-8 form to come back from.
bool stringInRange(const QString &s) { return s.isValidUtf16() && !s.contains(QChar(u'\0')); }

const QString kTooDeep
    = QStringLiteral("arrays and dictionaries nested deeper than %1").arg(UserDefaults::kMaxDepth);

// Always returns false, so a check can end in `|| fail(...)` or return it directly. A null
// `reason` is allowed and drops the text.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// Declared ahead because check() and checkEntries() call each other for nested dictionaries.
bool checkEntries(const QVariantMap &map, int depth, QString *reason);

// `depth` is the number of arrays and dictionaries around `value`.
bool check(const QVariant &value, int depth, QString *reason)
{
    const int type = value.typeId();
    // Tested before the contents are visited, which also bounds the recursion. With a limit of 2,
    // [[1]] passes, its arrays being at depths 0 and 1, while the innermost array of [[[1]]] is at
    // depth 2 and is refused.
    if ((type == QMetaType::QVariantList || type == QMetaType::QVariantMap)
        && depth >= UserDefaults::kMaxDepth)
        return fail(reason, kTooDeep);
    switch (type) {
    // The match is on the exact type: a QVariant holding a plain int falls to the default branch,
    // so numbers must already be normalized to LongLong or Double.
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray: return true;
    case QMetaType::QString:
        return stringInRange(value.toString())
            || fail(reason, QStringLiteral("a string holding U+0000 or broken UTF-16"));
    case QMetaType::QDateTime:
        return dateInRange(value.toDateTime())
            || fail(reason, QStringLiteral("a date outside the years 1 to 9999"));
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant &item : list) {
            if (!check(item, depth + 1, reason))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: return checkEntries(value.toMap(), depth + 1, reason);
    default:
        return fail(
            reason, QStringLiteral("a value of type %1 cannot be held").arg(QLatin1String(value.typeName())));
    }
}

// Here `depth` already counts `map` itself when it is a nested value; for the store's top-level
// map the callers pass 0, so that one is not counted.
bool checkEntries(const QVariantMap &map, int depth, QString *reason)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!stringInRange(it.key()))
            return fail(reason, QStringLiteral("a key holding U+0000 or broken UTF-16"));
        if (!check(it.value(), depth, reason))
            return false;
    }
    return true;
}

} // namespace

namespace PlistCodec {

// Depth 0 is where toXml() places the values of the top-level map, so a value accepted here is not
// refused for its depth when the store is written.
bool canHold(const QVariant &value, QString *reason) { return check(value, 0, reason); }

} // namespace PlistCodec

namespace {

// Encodes values that passed check(), so it meets only kinds the file can hold and recurses
// no deeper than the limit.
class Encoder
{
public:
    // The node of `value`. Dates become placeholders whose text is kept, in document order,
    // for the written XML.
    plist_t node(const QVariant &value);
    plist_t dict(const QVariantMap &map);

    QList<QByteArray> dateTexts;
};

// Returns a tree the caller owns, or null if some value gave no node; the partly built dictionary
// is then freed by its PlistPtr.
plist_t Encoder::dict(const QVariantMap &map)
{
    PlistPtr node(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        plist_t item = this->node(it.value());
        if (!item)
            return nullptr;
        // The dictionary takes ownership of `item`, so it must not be freed separately afterwards.
        plist_dict_set_item(node.get(), it.key().toUtf8().constData(), item);
    }
    return node.release();
}

plist_t Encoder::node(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::LongLong:
        // libplist 2.2 keeps integers as uint64 and writes them back as signed 64-bit numbers.
        return plist_new_uint(quint64(value.toLongLong()));
    case QMetaType::Double: return plist_new_real(value.toDouble());
    case QMetaType::QString: return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), quint64(data.size()));
    }
    case QMetaType::QDateTime:
        // The text must be recorded at the moment its node is made, or later dates would shift
        // onto the wrong elements.
        dateTexts.append(PlistXmlText::dateText(value.toDateTime()));
        return plist_new_date(0, 0);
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
    case QMetaType::QVariantMap: return dict(value.toMap());
    // Null travels up through the enclosing containers, and toXml() reports it as a failure to
    // build the list.
    default: return nullptr;
    }
}

class Decoder
{
public:
    explicit Decoder(QList<QDateTime> dates)
        : m_dates(std::move(dates))
    { }
    // `depth` is the number of arrays and dictionaries around the node (for dict(), around
    // its entries).
    std::optional<QVariant> value(plist_t node, int depth);
    std::optional<QVariantMap> dict(plist_t node, int depth);

    // Set where a conversion fails and passed over by the callers above, so it is meaningful once
    // a method has returned no value.
    QString error;

private:
    std::optional<QVariant> integer(plist_t node);
    std::optional<QVariantList> array(plist_t node, int depth);
    std::optional<QString> text(const char *utf8, qsizetype length);
    QDateTime date(plist_t node) const;
    QList<QDateTime> m_dates;
};

std::optional<QVariant> Decoder::integer(plist_t node)
{
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    // Values up to 9223372036854775807 skip this branch. Above that the sign bit is set and the
    // number is ambiguous, so the node is written out again and its text searched for a minus
    // sign. If no XML comes back, the integer counts as too large and is refused.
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
    // Widened to 64 bits first, so the subtraction cannot overflow.
    const qint64 index = qint64(sec) - PlistXmlText::kPlaceholderBase;
    if (usec == 0 && index >= 0 && index < m_dates.size())
        return m_dates.at(index);
    // An element our scan did not see (such as <date/>): libplist's own reading.
    return QDateTime::fromMSecsSinceEpoch(
        PlistXmlText::kReferenceMs + qint64(sec) * 1000 + usec / 1000, Qt::UTC);
}

// Text that is no UTF-8 is refused rather than read with replacement characters, which the
// next write would put in place of the original bytes. QString::fromUtf8 would also drop a
// leading U+FEFF, which is text here like any other character.
std::optional<QString> Decoder::text(const char *utf8, qsizetype length)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoding runs when the result is turned into a QString, so hasError() must be asked
    // after this line; keeping the result as `auto` would test too early.
    QString s = decoder.decode(QByteArrayView(utf8, length));
    if (decoder.hasError()) {
        error = QStringLiteral("text that is not UTF-8");
        return std::nullopt;
    }
    return s;
}

std::optional<QVariantList> Decoder::array(plist_t node, int depth)
{
    QVariantList list;
    list.reserve(plist_array_get_size(node));
    plist_array_iter it = nullptr;
    plist_array_new_iter(node, &it);
    // libplist allocates the iterator with malloc, and the guard also frees it on the early return
    // below.
    std::unique_ptr<void, decltype(&std::free)> iterGuard(it, &std::free);
    for (plist_t item = nullptr;;) {
        // The item stays owned by the array and must not be freed here; null marks the end.
        plist_array_next_item(node, it, &item);
        if (!item)
            break;
        // `depth` goes on unchanged, because value() added this array's level before calling.
        std::optional<QVariant> v = value(item, depth);
        if (!v)
            return std::nullopt;
        list.append(std::move(*v));
    }
    return list;
}

std::optional<QVariant> Decoder::value(plist_t node, int depth)
{
    const plist_type type = plist_get_node_type(node);
    // The same rule as in check(), applied before descending.
    if ((type == PLIST_ARRAY || type == PLIST_DICT) && depth >= UserDefaults::kMaxDepth) {
        error = kTooDeep;
        return std::nullopt;
    }
    switch (type) {
    case PLIST_BOOLEAN: return QVariant(plist_bool_val_is_true(node) != 0);
    case PLIST_UINT: return integer(node);
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *s = plist_get_string_ptr(node, &length);
        std::optional<QString> string = text(s, qsizetype(length));
        return string ? std::optional(QVariant(*string)) : std::nullopt;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *data = plist_get_data_ptr(node, &length);
        // Copies the bytes, since the pointer leads into the tree, which is freed when fromXml()
        // returns.
        return QVariant(QByteArray(data, qsizetype(length)));
    }
    case PLIST_DATE: return QVariant(date(node));
    case PLIST_ARRAY: {
        std::optional<QVariantList> list = array(node, depth + 1);
        return list ? std::optional(QVariant(*list)) : std::nullopt;
    }
    case PLIST_DICT: {
        std::optional<QVariantMap> map = dict(node, depth + 1);
        return map ? std::optional(QVariant(*map)) : std::nullopt;
    }
    case PLIST_UID: {
        // A keyed-archive reference, read by libplist out of {"CF$UID": n}; kept in that form.
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        // A reference to 7 becomes {"CF$UID": 7} with a LongLong inside, which check() accepts and
        // the encoder writes as an ordinary dictionary.
        return QVariant(QVariantMap{{QStringLiteral("CF$UID"), QVariant(qint64(uid))}});
    }
    default: error = QStringLiteral("a value of no property-list kind"); return std::nullopt;
    }
}

std::optional<QVariantMap> Decoder::dict(plist_t node, int depth)
{
    QVariantMap map;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    std::unique_ptr<void, decltype(&std::free)> iterGuard(it, &std::free);
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        // The key is a copy that the caller must free, while the item stays owned by the
        // dictionary. A null key marks the end.
        plist_dict_next_item(node, it, &key, &item);
        if (!key)
            break;
        std::optional<QString> name = text(key, qsizetype(std::strlen(key)));
        // Freed before the result is tested, so a refused key does not leak.
        std::free(key);
        if (!name)
            return std::nullopt;
        std::optional<QVariant> v = value(item, depth);
        if (!v)
            return std::nullopt;
        // A name met twice keeps the later value.
        map.insert(*name, std::move(*v));
    }
    return map;
}

} // namespace

namespace PlistCodec {

std::optional<QByteArray> toXml(const QVariantMap &values, QString *error)
{
    // Must come before encoding: the encoder has no depth limit of its own and relies on strings
    // without U+0000.
    if (!checkEntries(values, 0, error))
        return std::nullopt;
    Encoder encoder;
    PlistPtr root(encoder.dict(values));
    if (!root) {
        if (error)
            *error = QStringLiteral("libplist built no property list");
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
    // Copies the text so that libplist's buffer can be released at once.
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    if (encoder.dateTexts.isEmpty())
        return bytes;
    std::optional<QByteArray> withDates = PlistXmlText::withDateTexts(bytes, encoder.dateTexts);
    if (!withDates && error)
        *error = QStringLiteral("libplist wrote fewer dates than it was given");
    return withDates;
}

std::optional<QVariantMap> fromXml(const QByteArray &xml, QString *error)
{
    // libplist takes a 32-bit length, so without this test a file of 4294967296 bytes would be
    // passed on as length 0.
    if (xml.size() > qsizetype(std::numeric_limits<uint32_t>::max())) {
        fail(error, QStringLiteral("file too large"));
        return std::nullopt;
    }
    // XML cannot carry U+0000, and libplist would cut a key short at one.
    if (xml.contains('\0')) {
        fail(error, QStringLiteral("a NUL byte, which XML cannot carry"));
        return std::nullopt;
    }
    // The top-level dictionary is one level more than the values in it.
    if (PlistXmlText::nestsDeeperThan(xml, UserDefaults::kMaxDepth + 1)) {
        fail(error, kTooDeep);
        return std::nullopt;
    }
    // Without a <date> element the bytes are shared unchanged and the date list stays empty.
    // takeDates() fills in `error` itself when it fails.
    std::optional<PlistXmlText::DateScan> scan
        = xml.contains("<date>") ? PlistXmlText::takeDates(xml, error) : PlistXmlText::DateScan{xml, {}};
    if (!scan)
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_xml(scan->xml.constData(), uint32_t(scan->xml.size()), &parsed);
    PlistPtr root(parsed);
    if (!root) {
        fail(error, QStringLiteral("not an XML property list, or cut short"));
        return std::nullopt;
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        fail(error, QStringLiteral("top level is not a dictionary"));
        return std::nullopt;
    }
    Decoder decoder(std::move(scan->dates));
    // Depth 0 leaves the top-level dictionary uncounted, as in toXml().
    std::optional<QVariantMap> values = decoder.dict(root.get(), 0);
    if (!values) {
        fail(error, decoder.error);
        return std::nullopt;
    }
    // What the store reads it must be able to write back: otherwise every later save of the
    // whole store would be refused and each change after the start lost.
    if (!checkEntries(*values, 0, error))
        return std::nullopt;
    return values;
}

} // namespace PlistCodec
