#include "engine/shortcutlistmodel.h"

#include "engine/shortcutservice.h"

#include <QHash>

namespace {
// Asks for the system action type just when the action is of that kind; other kinds give an empty
// text.
QString systemActionTypeText(const ShortcutAction &action)
{
    return action.type() == ShortcutAction::ActionType::systemAction
        ? ShortcutAction::rawValue(action.systemActionType())
        : QString();
}

// Finds the first match from `from` on and leaves `*at` untouched when there is none, so a caller
// can preset it. A `from` past the end finds nothing.
bool idAtOrAfter(const QList<Shortcut> &rows, qsizetype from, const QString &id, qsizetype *at = nullptr)
{
    for (qsizetype j = from; j < rows.size(); ++j) {
        if (rows.at(j).id == id) {
            if (at)
                *at = j;
            return true;
        }
    }
    return false;
}
} // namespace

QVariantMap shortcutToVariantMap(const Shortcut &shortcut)
{
    return {
        {QStringLiteral("shortcutId"), shortcut.id},
        {QStringLiteral("keys"), shortcut.keys},
        {QStringLiteral("actionType"), ShortcutAction::rawValue(shortcut.action.type())},
        {QStringLiteral("path"), shortcut.action.path()},
        {QStringLiteral("url"), shortcut.action.url()},
        {QStringLiteral("systemActionType"), systemActionTypeText(shortcut.action)},
        {QStringLiteral("isEnabled"), shortcut.isEnabled},
        {QStringLiteral("usageCount"), shortcut.usageCount},
    };
}

bool sameShortcutContent(const Shortcut &a, const Shortcut &b)
{
    // A use count going from 3 to 4 keeps the id, so without the full comparison the row would go
    // on showing 3. A new field of Shortcut needs its place here.
    return a.id == b.id && a.keys == b.keys && a.action == b.action && a.isEnabled == b.isEnabled
        && a.usageCount == b.usageCount;
}

ShortcutListModel::ShortcutListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    ShortcutService &service = ShortcutService::shared();
    m_rows = service.shortcuts();
    // The service signals every change of its list, a raised use count included: the one door in.
    connect(&service, &ShortcutService::shortcutsChanged, this,
        [this] { setShortcuts(ShortcutService::shared().shortcuts()); });
}

int ShortcutListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShortcutListModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes that are invalid, out of range or of another model, so at() stays within
    // the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Shortcut &shortcut = m_rows.at(index.row());
    switch (role) {
    case ShortcutIdRole: return shortcut.id;
    case KeysRole: return shortcut.keys;
    case ActionTypeRole: return ShortcutAction::rawValue(shortcut.action.type());
    case PathRole: return shortcut.action.path();
    case UrlRole: return shortcut.action.url();
    case SystemActionTypeRole: return systemActionTypeText(shortcut.action);
    case IsEnabledRole: return shortcut.isEnabled;
    case UsageCountRole: return shortcut.usageCount;
    default: return {};
    }
}

QHash<int, QByteArray> ShortcutListModel::roleNames() const
{
    return {
        {ShortcutIdRole, "shortcutId"},
        {KeysRole, "keys"},
        {ActionTypeRole, "actionType"},
        {PathRole, "path"},
        {UrlRole, "url"},
        {SystemActionTypeRole, "systemActionType"},
        {IsEnabledRole, "isEnabled"},
        {UsageCountRole, "usageCount"},
    };
}

// For example, rows A, B, C brought to C, A, D, B: C moves from 2 to 0, A stays, D goes in at 2,
// and B is then already at 3.
void ShortcutListModel::setShortcuts(QList<Shortcut> shortcuts)
{
    removeRowsNotIn(shortcuts);
    // Every row left has its place in `shortcuts`: walk the target, keeping, moving up or
    // inserting rows until each position holds the right id.
    for (qsizetype i = 0; i < shortcuts.size();) {
        const Shortcut &wanted = shortcuts.at(i);
        qsizetype at = -1;
        if (i < m_rows.size() && m_rows.at(i).id == wanted.id) {
            at = i;
        } else if (idAtOrAfter(m_rows, i + 1, wanted.id, &at)) {
            // The search began at i + 1, so the row moves up; for an upward move the destination
            // is simply the final position.
            beginMoveRows(QModelIndex(), int(at), int(at), QModelIndex(), int(i));
            m_rows.move(at, i);
            endMoveRows();
            at = i;
        }
        if (at >= 0) {
            if (!sameShortcutContent(m_rows.at(i), wanted)) {
                m_rows[i] = wanted;
                // Sent without a role list, which tells views that any role may have changed.
                const QModelIndex changed = index(int(i));
                emit dataChanged(changed, changed);
            }
            ++i;
            continue;
        }
        // A run of new ids goes in with one insertion.
        qsizetype end = i + 1;
        // Stops at an id that still has a row from i on: that row is to be kept or moved, not
        // inserted a second time.
        while (end < shortcuts.size() && !idAtOrAfter(m_rows, i, shortcuts.at(end).id))
            ++end;
        beginInsertRows(QModelIndex(), int(i), int(end - 1));
        for (qsizetype k = i; k < end; ++k)
            m_rows.insert(k, shortcuts.at(k));
        endInsertRows();
        i = end;
    }
}

void ShortcutListModel::removeRowsNotIn(const QList<Shortcut> &shortcuts)
{
    // By count, so that of two rows with one id only as many stay as the new list holds.
    QHash<QString, qsizetype> wanted;
    for (const Shortcut &s : shortcuts)
        ++wanted[s.id];
    QList<bool> gone(m_rows.size(), false);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // operator[] adds a zero for an id the new list lacks, so such a row is marked as gone.
        qsizetype &left = wanted[m_rows.at(i).id];
        if (left > 0)
            --left;
        else
            gone[i] = true;
    }
    // From the back, one removal per run of neighbouring rows.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (!gone.at(last))
            continue;
        qsizetype first = last;
        while (first > 0 && gone.at(first - 1))
            --first;
        // With rows A, A, B and a new list of A alone, the marks are false, true, true, and one
        // removal takes rows 1 to 2.
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}
