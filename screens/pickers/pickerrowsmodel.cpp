#include "pickerrowsmodel.h"

PickerRowsModel::PickerRowsModel(QByteArrayList fields, QObject *parent)
    : QAbstractListModel(parent)
    , m_fields(std::move(fields))
{ }

int PickerRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PickerRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = role - Qt::UserRole;
    if (field < 0 || field >= m_fields.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromUtf8(m_fields.at(field)));
}

QHash<int, QByteArray> PickerRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_fields.size(); ++i)
        names.insert(Qt::UserRole + i, m_fields.at(i));
    return names;
}

void PickerRowsModel::setRows(QList<QVariantMap> rows)
{
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (count() != before)
        emit countChanged();
}
