#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The user defaults store: typed property-list values by key. Reads see writes at once; a
// backend decides how and when values reach the disk.
//
// The kinds of value are those of a property list: bool, 64-bit integer, double, string, data,
// date, array and dictionary (QVariantList, QVariantMap). Anything else is refused by setObject.
class UserDefaults
{
public:
    virtual ~UserDefaults();

    // The stored value, or an invalid QVariant when the key holds nothing.
    [[nodiscard]] virtual QVariant object(const QString &key) const = 0;
    [[nodiscard]] virtual QStringList keys() const = 0;
    // Returns false, storing nothing, when the value is not a property-list value.
    virtual bool setObject(const QString &key, const QVariant &value) = 0;
    virtual void removeObject(const QString &key) = 0;
    // Asks for the store to reach the disk now; never blocks the caller.
    virtual void synchronize() = 0;
    // Blocks until every change made so far is on the disk (used at exit).
    virtual void flush() = 0;

    // How deep arrays and dictionaries may nest in a stored value (a value that holds none has
    // depth 0). Every walk over stored values stops here, so a hostile file or caller cannot
    // exhaust the stack; a deeper value is refused like any other that cannot be stored.
    static constexpr int kMaxDepth = 256;

    [[nodiscard]] bool contains(const QString &key) const { return object(key).isValid(); }

    // Keeps the value of `key` under a key of its own ("<key>.unreadable-<n>", the first n not
    // taken, so an earlier copy is never overwritten) before something replaces a value that
    // could not be read. Returns the new key, or an empty string when there was nothing to copy.
    QString copyAside(const QString &key);

    // Typed reads give no value when the key is absent or holds another kind of value.
    [[nodiscard]] std::optional<QByteArray> data(const QString &key) const;
    [[nodiscard]] std::optional<QString> string(const QString &key) const;
    [[nodiscard]] std::optional<bool> boolean(const QString &key) const;
    [[nodiscard]] std::optional<qint64> integer(const QString &key) const;
    [[nodiscard]] std::optional<double> real(const QString &key) const;
    [[nodiscard]] std::optional<QDateTime> date(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> stringList(const QString &key) const;

    void setBool(const QString &key, bool value) { setObject(key, QVariant(value)); }
    void setInteger(const QString &key, qint64 value) { setObject(key, QVariant(value)); }
    void setReal(const QString &key, double value) { setObject(key, QVariant(value)); }
    void setString(const QString &key, const QString &value) { setObject(key, QVariant(value)); }
    void setData(const QString &key, const QByteArray &value) { setObject(key, QVariant(value)); }
    // Stores the data that `encode` makes, as setData(key, encode()) does, for a large value
    // whose encoding a change must not pay for on the main thread: a store that writes on a
    // thread of its own may run `encode` there, and a read of the key before then runs it at
    // once, so reads still see the write. `encode` may run on any thread: it works on copies
    // it captured, never on the caller's live objects.
    virtual void setDataLater(const QString &key, std::function<QByteArray()> encode)
    {
        setData(key, encode());
    }

    // The value in the store's own kinds (ints widened to 64 bits, string lists to arrays),
    // or an invalid QVariant when some part of it is no property-list value or it nests
    // deeper than kMaxDepth.
    [[nodiscard]] static QVariant normalized(const QVariant &value);
};
