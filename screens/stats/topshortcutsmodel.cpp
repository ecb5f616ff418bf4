#include "topshortcutsmodel.h"

#include <QSet>

int TopShortcutsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TopShortcutsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ShortcutIdRole: return row.shortcutId;
    case CountRole: return row.count;
    case UsageTextRole: return row.usageText;
    case ShareTextRole: return row.shareText;
    case ShareFractionRole: return row.shareFraction;
    case ActionTypeRole: return row.actionType;
    case ActionIconRole: return row.actionIcon;
    case ActionTextRole: return row.actionText;
    case KeyChipsRole: return row.keyChips;
    default: return {};
    }
}

QHash<int, QByteArray> TopShortcutsModel::roleNames() const
{
    return {
        {ShortcutIdRole, "shortcutId"},
        {CountRole, "count"},
        {UsageTextRole, "usageText"},
        {ShareTextRole, "shareText"},
        {ShareFractionRole, "shareFraction"},
        {ActionTypeRole, "actionType"},
        {ActionIconRole, "actionIcon"},
        {ActionTextRole, "actionText"},
        {KeyChipsRole, "keyChips"},
    };
}

void TopShortcutsModel::setRows(const QList<Row> &rows)
{
    QSet<QString> wanted;
    for (const Row &row : rows)
        wanted.insert(row.shortcutId);
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (wanted.contains(m_rows.at(i).shortcutId))
            continue;
        beginRemoveRows(QModelIndex(), int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Every row left has a place in `rows`: walk it, keeping, moving up or inserting rows until
    // each position holds the right id.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        qsizetype at = i;
        while (at < m_rows.size() && m_rows.at(at).shortcutId != row.shortcutId)
            ++at;
        if (at == m_rows.size()) {
            beginInsertRows(QModelIndex(), int(i), int(i));
            m_rows.insert(i, row);
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows(QModelIndex(), int(at), int(at), QModelIndex(), int(i));
            m_rows.move(at, i);
            endMoveRows();
        }
        if (!(m_rows.at(i) == row)) {
            m_rows[i] = row;
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
}
