#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The rows of the statistics card's top list, by shortcut id: "shortcutId", "count",
// "usageText" (the translated use count), "shareText" ("33.3%"), "shareFraction" (0..1),
// "actionType" ("openApplication", "openWebsite", "systemAction"), "actionIcon",
// "actionText" (the action in words) and "keyChips" (a list of {"name", "symbol"}).
// New rows are inserted, vanished ones removed and reordered ones moved, so the list animates
// rows by id and a figure that changes changes only its row.
class TopShortcutsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The statistics card makes its top list")
public:
    struct Row
    {
        QString shortcutId;
        qint64 count = 0;
        QString usageText;
        QString shareText;
        double shareFraction = 0;
        QString actionType;
        QString actionIcon;
        QString actionText;
        QVariantList keyChips;
        friend bool operator==(const Row &, const Row &) = default;
    };

    enum Role {
        ShortcutIdRole = Qt::UserRole + 1,
        CountRole,
        UsageTextRole,
        ShareTextRole,
        ShareFractionRole,
        ActionTypeRole,
        ActionIconRole,
        ActionTextRole,
        KeyChipsRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    // Brings the rows to `rows` (ids unique) by removing, moving and inserting rows.
    void setRows(const QList<Row> &rows);

private:
    QList<Row> m_rows;
};
