#include "engine/shortcutstats.h"

#include "engine/shortcutservice.h"
#include "language/languagemanager.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"
#include "theme/systemcolors.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringBuilder>

#include <QSet>

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 kDefaultRange = 7;
// Records are written back from the start of the day this many days ago: the oldest moment
// that the longest range can show, so a restart never changes what a range counts.
constexpr qint64 kStoredDays = 30;

// Hyphenated 36-character form, any letter case: the only form a stored id may take.
bool isUuidText(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

// Stored ids are upper case, while decodeRecords takes either case.
QString uuidText(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Counts per key, keeping the order in which keys first appear, then sorts by count, largest
// first; the sort is stable, so equal counts keep that order.
template <class Key>
QList<QPair<Key, qint64>> countedByFrequency(const QList<Key> &keys)
{
    // The hash maps a key to its index in the list of counts, so each key costs one lookup instead
    // of a scan. For b, a, a, c, b the result is (b,2), (a,2), (c,1): b appeared first and stays
    // ahead of a.
    QList<QPair<Key, qint64>> counts;
    QHash<Key, qsizetype> position;
    for (const Key &key : keys) {
        auto it = position.find(key);
        if (it == position.end()) {
            position.insert(key, counts.size());
            counts.append({key, 1});
        } else {
            ++counts[*it].second;
        }
    }
    std::stable_sort(
        counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return counts;
}
} // namespace

// Nothing can be connected during construction, so the signal from this first load reaches nobody;
// readers have to fetch the records themselves.
ShortcutStats::ShortcutStats() { loadRecords(); }

ShortcutStats::~ShortcutStats() = default;

ShortcutStats &ShortcutStats::shared() { return SharedInstances::get<ShortcutStats>(); }

qint64 ShortcutStats::statsTimeRange() const
{
    return Platform::current().userDefaults().integer(kStatsTimeRangeDefaultsKey).value_or(kDefaultRange);
}

void ShortcutStats::setStatsTimeRange(qint64 days)
{
    // Has to be read before the write, since the getter goes to the store. With nothing stored,
    // setting 7 writes the value but emits nothing, as 7 was already the reported range.
    const qint64 before = statsTimeRange();
    Platform::current().userDefaults().setInteger(kStatsTimeRangeDefaultsKey, days);
    if (days != before)
        emit statsTimeRangeChanged();
}

QList<ShortcutStats::UsageRecord> ShortcutStats::recordsInRange() const
{
    const double now = Platform::current().clock().now();
    // A range too large for the calendar clamps to the earliest (or latest) day, never fails.
    const qint64 range = statsTimeRange();
    // Negating the smallest 64-bit value would overflow, so that one case maps to the largest
    // value instead. A range of 7 gives -7, and the cutoff is the start of the day seven days
    // back: today plus the seven days before it.
    const qint64 back
        = range == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -range;
    const double cutoff = ReferenceTime::startOfLocalDay(now, back);
    QList<UsageRecord> inRange;
    for (const UsageRecord &record : m_usageRecords) {
        // A record exactly at the cutoff counts, and there is no upper bound, so a record stamped
        // later than now counts too.
        if (record.timestamp >= cutoff)
            inRange.append(record);
    }
    return inRange;
}

qint64 ShortcutStats::uniqueShortcutCount() const { return uniqueShortcutCount(recordsInRange()); }

qint64 ShortcutStats::uniqueShortcutCount(const QList<UsageRecord> &inRange)
{
    QSet<QString> ids;
    for (const UsageRecord &record : inRange)
        ids.insert(record.shortcutId);
    return ids.size();
}

QList<QPair<QString, qint64>> ShortcutStats::topShortcuts(qint64 limit) const
{
    return topShortcuts(recordsInRange(), limit);
}

QList<QPair<QString, qint64>> ShortcutStats::topShortcuts(const QList<UsageRecord> &inRange, qint64 limit)
{
    QList<QString> ids;
    ids.reserve(inRange.size());
    for (const UsageRecord &record : inRange)
        ids.append(record.shortcutId);
    QList<QPair<QString, qint64>> counts = countedByFrequency(ids);
    if (limit < counts.size())
        counts.resize(std::max<qint64>(limit, 0));
    return counts;
}

QList<ShortcutStats::CategoryData> ShortcutStats::categoryData() const
{
    return categoryData(recordsInRange());
}

QList<ShortcutStats::CategoryData> ShortcutStats::categoryData(const QList<UsageRecord> &inRange)
{
    // The kind of the first stored shortcut with each id, so a record costs one hash lookup
    // however many shortcuts there are.
    QHash<QString, int> kindOfId;
    for (const Shortcut &shortcut : ShortcutService::shared().shortcuts()) {
        if (!kindOfId.contains(shortcut.id))
            kindOfId.insert(shortcut.id, int(shortcut.action.type()));
    }
    // Each kind's text is looked up once per computation rather than once per record.
    QHash<int, QString> textOfKind;
    QList<QString> texts;
    for (const UsageRecord &record : inRange) {
        const auto found = kindOfId.constFind(record.shortcutId);
        if (found == kindOfId.cend())
            continue;
        const int kind = *found;
        if (!textOfKind.contains(kind)) {
            static const char *const keys[]
                = {"stats.icon.category.app", "stats.icon.category.website", "stats.icon.category.system"};
            textOfKind.insert(kind, LanguageManager::localizedString(QString::fromLatin1(keys[kind])));
        }
        texts.append(textOfKind.value(kind));
    }
    const QList<QColor> palette
        = {SystemColors::purple(), SystemColors::blue(), QColor::fromRgbF(0.5f, 0.3f, 0.9f),
            QColor::fromRgbF(0.2f, 0.6f, 0.9f), QColor::fromRgbF(0.9f, 0.4f, 0.7f)};
    QList<CategoryData> rows;
    const auto counts = countedByFrequency(texts);
    for (qsizetype i = 0; i < counts.size(); ++i)
        rows.append({QUuid::createUuid(), counts[i].first, counts[i].second, palette.at(i % palette.size())});
    return rows;
}

void ShortcutStats::recordUsage(const QString &shortcutId)
{
    m_usageRecords.append({QUuid::createUuid(), shortcutId, Platform::current().clock().now()});
    emit usageRecordsChanged();
    saveRecords();
}

void ShortcutStats::saveRecords()
{
    const double cutoff = ReferenceTime::startOfLocalDay(Platform::current().clock().now(), -kStoredDays);
    UserDefaults &defaults = Platform::current().userDefaults();
    if (m_storedValueUnread) {
        const QString aside = defaults.copyAside(kUsageRecordsDefaultsKey);
        if (!aside.isEmpty())
            Platform::current().console().writeLine(
                QStringLiteral("无法读取的快捷键使用记录已另存为: ") % aside);
        m_storedValueUnread = false;
    }
    // Filtered and encoded from a copy of the records, off the main thread where the store can:
    // every firing adds one, and a firing must not cost more for a long history.
    defaults.setDataLater(kUsageRecordsDefaultsKey, [records = m_usageRecords, cutoff] {
        QList<UsageRecord> kept;
        for (const UsageRecord &record : records) {
            if (record.timestamp >= cutoff)
                kept.append(record);
        }
        return encodeRecords(kept);
    });
}

void ShortcutStats::loadRecords()
{
    UserDefaults &defaults = Platform::current().userDefaults();
    const std::optional<QByteArray> data = defaults.data(kUsageRecordsDefaultsKey);
    // A missing key just means nothing was stored yet; a key that exists but does not read as data
    // raises the flag. Both return without touching the list or emitting.
    if (!data) {
        m_storedValueUnread = defaults.contains(kUsageRecordsDefaultsKey);
        return;
    }
    QString error;
    std::optional<QList<UsageRecord>> records = decodeRecords(*data, &error);
    if (!records) {
        Platform::current().console().writeLine(QStringLiteral("无法加载快捷键使用记录: ") % error);
        m_storedValueUnread = true;
        m_usageRecords.clear();
        emit usageRecordsChanged();
        return;
    }
    m_usageRecords = std::move(*records);
    emit usageRecordsChanged();
}

QByteArray ShortcutStats::encodeRecords(const QList<UsageRecord> &records)
{
    QJsonArray array;
    for (const UsageRecord &record : records) {
        QJsonObject object;
        object.insert(QLatin1String("id"), uuidText(record.id));
        object.insert(QLatin1String("shortcutId"), record.shortcutId);
        object.insert(QLatin1String("timestamp"), record.timestamp);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// An empty array decodes to an empty list, which differs from no list at all. One bad entry
// rejects the lot, so a partial history is not taken for the whole and saved over it.
std::optional<QList<ShortcutStats::UsageRecord>> ShortcutStats::decodeRecords(
    const QByteArray &data, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON: ") % parseError.errorString());
    if (!document.isArray())
        return fail(QStringLiteral("the stored value is not an array"));
    const QJsonArray array = document.array();
    QList<UsageRecord> records;
    records.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString entry = QStringLiteral("entry ") % QString::number(i) % QStringLiteral(": ");
        const QJsonObject object = array.at(i).toObject();
        if (!array.at(i).isObject())
            return fail(entry % QStringLiteral("is not an object"));
        const QJsonValue id = object.value(QLatin1String("id"));
        const QJsonValue shortcutId = object.value(QLatin1String("shortcutId"));
        const QJsonValue timestamp = object.value(QLatin1String("timestamp"));
        // The form is checked first because QUuid::fromString reports bad text as a null id, not
        // as an error, and also takes other forms, such as one in braces.
        if (!id.isString() || !isUuidText(id.toString()))
            return fail(entry % QStringLiteral("\"id\" is missing or not a UUID"));
        if (!shortcutId.isString())
            return fail(entry % QStringLiteral("\"shortcutId\" is missing or not a string"));
        if (!timestamp.isDouble())
            return fail(entry % QStringLiteral("\"timestamp\" is missing or not a number"));
        records.append({QUuid::fromString(id.toString()), shortcutId.toString(), timestamp.toDouble()});
    }
    return records;
}
