#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUuid>

// The user defaults keys of the usage records and of the statistics range.
inline const QString kUsageRecordsDefaultsKey = QStringLiteral("shortcutUsageRecords");
inline const QString kStatsTimeRangeDefaultsKey = QStringLiteral("statsTimeRange");

// One usage record per firing of a shortcut, and the aggregates the statistics card shows
// over the chosen number of days. Every aggregate is computed afresh from the records.
class ShortcutStats : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 statsTimeRange READ statsTimeRange WRITE setStatsTimeRange NOTIFY statsTimeRangeChanged)
public:
    struct UsageRecord
    {
        QUuid id;
        QString shortcutId;
        double timestamp = 0; // seconds since 1 January 2001 UTC
        friend bool operator==(const UsageRecord &a, const UsageRecord &b) { return a.id == b.id; }
    };

    struct CategoryData
    {
        QUuid id;
        QString category; // the kind of action, in the current interface language
        qint64 count = 0;
        QColor color;
    };

    ShortcutStats();
    ~ShortcutStats() override;

    [[nodiscard]] static ShortcutStats &shared();

    [[nodiscard]] const QList<UsageRecord> &usageRecords() const { return m_usageRecords; }
    // Days before today that the statistics cover; read from the store at every use. Writing
    // stores it, and notifies when the value changes.
    [[nodiscard]] qint64 statsTimeRange() const;
    void setStatsTimeRange(qint64 days);

    void recordUsage(const QString &shortcutId);
    [[nodiscard]] qint64 uniqueShortcutCount() const;
    [[nodiscard]] QList<QPair<QString, qint64>> topShortcuts(qint64 limit) const;
    [[nodiscard]] QList<CategoryData> categoryData() const;
    [[nodiscard]] QList<UsageRecord> recordsInRange() const;
    // The same aggregates over records already taken in range, so that a screen showing all of
    // them walks the records once per change instead of once per figure.
    [[nodiscard]] static qint64 uniqueShortcutCount(const QList<UsageRecord> &inRange);
    [[nodiscard]] static QList<QPair<QString, qint64>> topShortcuts(
        const QList<UsageRecord> &inRange, qint64 limit);
    [[nodiscard]] static QList<CategoryData> categoryData(const QList<UsageRecord> &inRange);
    void saveRecords();
    void loadRecords();

    // The stored form: a compact JSON array of {"id", "shortcutId", "timestamp"}.
    [[nodiscard]] static QByteArray encodeRecords(const QList<UsageRecord> &records);
    // All or nothing; `error` says why when no list comes back.
    [[nodiscard]] static std::optional<QList<UsageRecord>> decodeRecords(
        const QByteArray &data, QString *error);

signals:
    void usageRecordsChanged();
    void statsTimeRangeChanged();

private:
    QList<UsageRecord> m_usageRecords;
    // The stored value could not be read: it is kept aside before the first save replaces it.
    bool m_storedValueUnread = false;
};
