/*
 * Serves fixed rows to a view, with the selection kept apart in m_selected, one entry per row. The
 * constructor and refresh() fill that cache through the callback, and data() only reads it.
 */
#include "settingsoptionmodel.h"

namespace {
// Field roles follow this one in key order, which QVariantMap sorts: rows with "theme", "symbol"
// and "titleKey" give symbol at UserRole + 1, theme at + 2 and titleKey at + 3.
constexpr int kIsSelectedRole = Qt::UserRole;
constexpr int kFirstFieldRole = Qt::UserRole + 1;
} // namespace

SettingsOptionModel::SettingsOptionModel(QList<QVariantMap> rows, IsSelected isSelected, QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(std::move(rows))
    , m_isSelected(std::move(isSelected))
{
    if (!m_rows.isEmpty())
        m_fields = m_rows.first().keys();
    // The callback already runs during construction, so whatever it reads must be set before the
    // model is made.
    for (const QVariantMap &row : std::as_const(m_rows))
        m_selected.append(m_isSelected(row));
}

int SettingsOptionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SettingsOptionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == kIsSelectedRole)
        return m_selected.at(index.row());
    // Built-in roles lie below UserRole and come out negative: DisplayRole gives 0 - 257 = -257,
    // hence an invalid QVariant.
    const int field = role - kFirstFieldRole;
    if (field < 0 || field >= m_fields.size())
        return {};
    return m_rows.at(index.row()).value(m_fields.at(field));
}

QHash<int, QByteArray> SettingsOptionModel::roleNames() const
{
    QHash<int, QByteArray> names{{kIsSelectedRole, QByteArrayLiteral("isSelected")}};
    for (int i = 0; i < m_fields.size(); ++i)
        names.insert(kFirstFieldRole + i, m_fields.at(i).toUtf8());
    return names;
}

void SettingsOptionModel::refresh()
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const bool selected = m_isSelected(m_rows.at(row));
        if (selected == m_selected.at(row))
            continue;
        // Stored before the signal, because a view reacting to it reads the new answer through
        // data(). Moving from light to dark announces two rows; the system row stays silent.
        m_selected[row] = selected;
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {kIsSelectedRole});
    }
}
