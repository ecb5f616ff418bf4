/*
 * Converts the list of shortcuts to compact JSON and back. Encoding writes one object per shortcut
 * with a nested action object; decoding goes from decode through readShortcut to readAction, with
 * EntryReader checking presence and type of a field before its value is used. A failure at any
 * level leaves a message in a shared error string, and the levels above put their place in front
 * of it. Decoding is all or nothing: one bad entry rejects the whole list.
 */
#include "engine/shortcutjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringBuilder>

#include <cmath>

namespace ShortcutJson {
namespace {

// Writes only the payload that belongs to the type, under a key of its own. readAction expects
// exactly these keys, so the two have to change together.
QJsonObject actionObject(const ShortcutAction &action)
{
    QJsonObject object;
    object.insert(QLatin1String("type"), ShortcutAction::rawValue(action.type()));
    switch (action.type()) {
    case ShortcutAction::ActionType::openApplication:
        object.insert(QLatin1String("path"), action.path());
        break;
    case ShortcutAction::ActionType::openWebsite: object.insert(QLatin1String("url"), action.url()); break;
    case ShortcutAction::ActionType::systemAction:
        object.insert(QLatin1String("systemActionType"), ShortcutAction::rawValue(action.systemActionType()));
        break;
    }
    return object;
}

// Reads one entry; on failure fills `error` with what is wrong, naming the key.
class EntryReader
{
public:
    // Keeps references to both arguments, so the reader must not outlive the object or the error
    // string.
    EntryReader(const QJsonObject &object, QString &error)
        : m_object(object)
        , m_error(error)
    { }

    // The readers share one pattern: false means the error string is filled and the result must
    // not be used, true means out holds the value.
    bool string(QLatin1String key, QString &out)
    {
        const QJsonValue v = m_object.value(key);
        if (!present(key, v))
            return false;
        if (!v.isString())
            return fail(key, QStringLiteral("is not a string"));
        out = v.toString();
        return true;
    }

    bool boolean(QLatin1String key, bool &out)
    {
        const QJsonValue v = m_object.value(key);
        if (!present(key, v))
            return false;
        if (!v.isBool())
            return fail(key, QStringLiteral("is not a Boolean"));
        out = v.toBool();
        return true;
    }

    bool integer(QLatin1String key, qint64 &out)
    {
        const QJsonValue v = m_object.value(key);
        if (!present(key, v))
            return false;
        if (!v.isDouble())
            return fail(key, QStringLiteral("is not a number"));
        // Integers are kept exactly by the parser; a number written with a fraction or an
        // exponent must still be a whole number that fits in 64 bits.
        const QVariant variant = v.toVariant();
        // This path avoids a double, which can't hold every integer above 2 to the power 53.
        if (variant.typeId() == QMetaType::LongLong) {
            out = variant.toLongLong();
            return true;
        }
        const double d = v.toDouble();
        // The lower bound is minus 2 to the power 63 and is allowed; the upper is 2 to the power
        // 63, one more than the largest qint64, and is excluded because converting it would be
        // undefined. Thus 1e3 reads as 1000, while 1.5 is refused.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9.2233720368547758e18
            || d >= 9.2233720368547758e18)
            return fail(key, QStringLiteral("is not a 64-bit integer"));
        out = qint64(d);
        return true;
    }

    bool stringList(QLatin1String key, QStringList &out)
    {
        const QJsonValue v = m_object.value(key);
        if (!present(key, v))
            return false;
        if (!v.isArray())
            return fail(key, QStringLiteral("is not an array"));
        const QJsonArray array = v.toArray();
        // Drops what the caller had in the list. If a later item turns out not to be a string, the
        // items read so far remain in it, so it is meaningful only on success.
        out.clear();
        out.reserve(array.size());
        for (const QJsonValue &item : array) {
            if (!item.isString())
                return fail(key, QStringLiteral("holds a value that is not a string"));
            out.append(item.toString());
        }
        return true;
    }

    bool object(QLatin1String key, QJsonObject &out)
    {
        const QJsonValue v = m_object.value(key);
        if (!present(key, v))
            return false;
        if (!v.isObject())
            return fail(key, QStringLiteral("is not an object"));
        out = v.toObject();
        return true;
    }

    // Returns false on purpose, so that a reader can record the error and leave in one statement.
    bool fail(QLatin1String key, const QString &what)
    {
        m_error = u'"' % key % QStringLiteral("\" ") % what;
        return false;
    }

private:
    // A JSON null counts as present and is then refused by the type check, so null is reported as
    // a wrong type and not as missing.
    bool present(QLatin1String key, const QJsonValue &v)
    {
        if (v.isUndefined())
            return fail(key, QStringLiteral("is missing"));
        return true;
    }

    const QJsonObject &m_object;
    QString &m_error;
};

// The type is read first because it decides which payload key is required. Keys that belong to
// another type are ignored.
std::optional<ShortcutAction> readAction(const QJsonObject &object, QString &error)
{
    EntryReader reader(object, error);
    QString typeText;
    if (!reader.string(QLatin1String("type"), typeText))
        return std::nullopt;
    // The match is exact, so a type written in another case ends in the unknown value error.
    const auto type = ShortcutAction::actionTypeFromRawValue(typeText);
    if (!type) {
        reader.fail(QLatin1String("type"), QStringLiteral("has an unknown value \"") % typeText % u'"');
        return std::nullopt;
    }
    QString text;
    switch (*type) {
    case ShortcutAction::ActionType::openApplication:
        if (!reader.string(QLatin1String("path"), text))
            return std::nullopt;
        return ShortcutAction::openApplication(text);
    case ShortcutAction::ActionType::openWebsite:
        if (!reader.string(QLatin1String("url"), text))
            return std::nullopt;
        return ShortcutAction::openWebsite(text);
    case ShortcutAction::ActionType::systemAction: {
        if (!reader.string(QLatin1String("systemActionType"), text))
            return std::nullopt;
        const auto system = ShortcutAction::systemActionTypeFromRawValue(text);
        if (!system) {
            reader.fail(
                QLatin1String("systemActionType"), QStringLiteral("has an unknown value \"") % text % u'"');
            return std::nullopt;
        }
        return ShortcutAction::systemAction(*system);
    }
    }
    // Reached by no listed type; it gives the function a result on every path.
    return std::nullopt;
}

std::optional<Shortcut> readShortcut(const QJsonObject &object, QString &error)
{
    EntryReader reader(object, error);
    Shortcut shortcut;
    QJsonObject action;
    // Evaluation stops at the first failure, so the error names the first bad field in this order
    // and is not overwritten by a later one.
    if (!reader.string(QLatin1String("id"), shortcut.id)
        || !reader.stringList(QLatin1String("keys"), shortcut.keys)
        || !reader.object(QLatin1String("action"), action))
        return std::nullopt;
    const auto decodedAction = readAction(action, error);
    if (!decodedAction) {
        // The nested reader names only its own key. The prefix tells where it sits, and decode
        // adds the position, as in: entry 2: action: "path" is missing.
        error = QStringLiteral("action: ") % error;
        return std::nullopt;
    }
    shortcut.action = *decodedAction;
    // Both fields are required: the defaults in Shortcut don't stand in for a missing one.
    if (!reader.boolean(QLatin1String("isEnabled"), shortcut.isEnabled)
        || !reader.integer(QLatin1String("usageCount"), shortcut.usageCount))
        return std::nullopt;
    return shortcut;
}

} // namespace

// An empty list gives an empty array, which decode reads back as an empty list and not as an
// error.
QByteArray encode(const QList<Shortcut> &shortcuts)
{
    QJsonArray array;
    for (const Shortcut &shortcut : shortcuts) {
        QJsonObject object;
        object.insert(QLatin1String("id"), shortcut.id);
        object.insert(QLatin1String("keys"), QJsonArray::fromStringList(shortcut.keys));
        object.insert(QLatin1String("action"), actionObject(shortcut.action));
        object.insert(QLatin1String("isEnabled"), shortcut.isEnabled);
        // Passed as a 64-bit integer, so large counts keep their exact value when decode reads
        // them.
        object.insert(QLatin1String("usageCount"), shortcut.usageCount);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The result holds either the list with an empty error or no list with a message. Ids are not
// compared, so repeated ones pass through.
Decoded decode(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt,
            QStringLiteral("not valid JSON: ") % parseError.errorString() % QStringLiteral(" at offset ")
                % QString::number(parseError.offset)};
    if (!document.isArray())
        return {std::nullopt, QStringLiteral("the stored value is not an array")};
    const QJsonArray array = document.array();
    QList<Shortcut> shortcuts;
    shortcuts.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Fresh for each entry, so a message can only come from the entry being read.
        QString error;
        std::optional<Shortcut> shortcut;
        if (array.at(i).isObject())
            shortcut = readShortcut(array.at(i).toObject(), error);
        else
            error = QStringLiteral("is not an object");
        if (!shortcut)
            return {
                // Positions count from 0, so the first entry is reported as entry 0.
                std::nullopt, QStringLiteral("entry ") % QString::number(i) % QStringLiteral(": ") % error};
        shortcuts.append(*shortcut);
    }
    return {std::move(shortcuts), QString()};
}

} // namespace ShortcutJson
