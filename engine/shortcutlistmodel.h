#pragma once

#include "engine/shortcut.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// A shortcut as QML reads it: "shortcutId", "keys", "actionType" ("openApplication",
// "openWebsite" or "systemAction"), "path", "url", "systemActionType" (its raw value, or empty),
// "isEnabled" and "usageCount".
[[nodiscard]] QVariantMap shortcutToVariantMap(const Shortcut &shortcut);
// Every field equal, unlike Shortcut's operator==, which looks at the id alone.
[[nodiscard]] bool sameShortcutContent(const Shortcut &a, const Shortcut &b);

// The stored shortcuts as list rows, in list order. It follows every change of the list and
// inserts, removes and moves rows by id, so a view keeps its row transitions; a notification
// that changes nothing changes no row.
class ShortcutListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role {
        ShortcutIdRole = Qt::UserRole + 1,
        KeysRole,
        ActionTypeRole,
        PathRole,
        UrlRole,
        SystemActionTypeRole,
        IsEnabledRole,
        UsageCountRole,
    };
    Q_ENUM(Role)

    // Starts with the list of ShortcutService::shared() and follows it.
    explicit ShortcutListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<Shortcut> &shortcuts() const { return m_rows; }
    // Brings the rows to `shortcuts` by inserting, removing and moving rows. Taken by value: a
    // view's slot may change the service's list while the rows change.
    void setShortcuts(QList<Shortcut> shortcuts);

private:
    void removeRowsNotIn(const QList<Shortcut> &shortcuts);

    QList<Shortcut> m_rows;
};
