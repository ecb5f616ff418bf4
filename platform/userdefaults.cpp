/*
 * Turns values into the few kinds the store keeps and reads them back by type, on top of whatever
 * object() a backend supplies. A backend passes incoming values through normalized(), as
 * SimUserDefaults does, and the typed reads rely on it: they test for LongLong, Double or
 * QVariantList and would not recognize a plain Int or a QStringList. A read that finds another
 * kind gives nullopt rather than a default.
 */
#include "platform/userdefaults.h"

#include <QStringBuilder>

#include <cmath>
#include <limits>

UserDefaults::~UserDefaults() = default;

QString UserDefaults::copyAside(const QString &key)
{
    const QVariant value = object(key);
    if (!value.isValid())
        return {};
    // Stops at the first free key: with "k.unreadable-1" taken, the copy of "k" goes to
    // "k.unreadable-2".
    for (int n = 1;; ++n) {
        const QString aside = key % QStringLiteral(".unreadable-") % QString::number(n);
        if (!contains(aside)) {
            setObject(aside, value);
            return aside;
        }
    }
}

namespace {

// `depth` is the number of arrays and dictionaries around `value`.
QVariant normalizedAt(const QVariant &value, int depth)
{
    const int type = value.typeId();
    const bool container
        = type == QMetaType::QStringList || type == QMetaType::QVariantList || type == QMetaType::QVariantMap;
    // The outermost container has depth 0, so 256 nested containers pass, the innermost at depth
    // 255, and a 257th is refused. Plain values inside the innermost one have depth 256 and still
    // pass, as the limit is tested for containers only.
    if (container && depth >= UserDefaults::kMaxDepth)
        return {};
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray: return value;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long: return QVariant(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort: return QVariant(qint64(value.toULongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // An unsigned value above the signed maximum is refused, since the cast would turn it
        // negative.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(qint64(value.toULongLong()));
    case QMetaType::Float: return QVariant(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toUTC()) : QVariant();
    }
    case QMetaType::QStringList: {
        // Strings need no check of their own, so this list is built without recursion. Its items
        // sit in a QVariantList, the form stringList() reads.
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : value.toList()) {
            QVariant n = normalizedAt(item, depth + 1);
            // One item that cannot be stored refuses the whole array; nothing is dropped silently.
            // Dictionaries follow the same rule.
            if (!n.isValid())
                return {};
            list.append(n);
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            QVariant n = normalizedAt(it.value(), depth + 1);
            if (!n.isValid())
                return {};
            map.insert(it.key(), n);
        }
        return map;
    }
    default: return {};
    }
}

} // namespace

QVariant UserDefaults::normalized(const QVariant &value) { return normalizedAt(value, 0); }

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Numbers read as flags the way the platform store reads them: non-zero is true.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integer(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::Double) {
        // 2.9 gives 2 and -2.9 gives -2. The upper bound is exclusive because the literal rounds
        // to 2^63, one more than a qint64 holds, while -2^63 itself fits. NaN and infinities give
        // no value.
        const double d = v.toDouble();
        // Truncated like the platform store does; out-of-range values would be undefined.
        if (std::isfinite(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return qint64(d);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::real(const QString &key) const
{
    const QVariant v = object(key);
    // Unlike integer(), this does not read a bool as a number.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return std::nullopt;
}

std::optional<QDateTime> UserDefaults::date(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return v.toDateTime();
}

std::optional<QStringList> UserDefaults::stringList(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &item : v.toList()) {
        // A single item of another kind voids the read, while an empty array gives an empty list,
        // not nullopt.
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}
