#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class ShortcutViewModel;

// A list row's delete: past the editing operations, straight on the view model's service.
namespace ShortcutDeletion {

// Removes every shortcut with `shortcutId` from the service's list in one change, stores the
// list (which posts "ShortcutsChangedNotification") and posts it once more. An id that is no
// longer stored removes nothing; the list is still stored and both posts go out. The form, the
// selected shortcut and the usage records are left alone.
void deleteShortcut(ShortcutViewModel &viewModel, const QString &shortcutId);

} // namespace ShortcutDeletion

// The same for QML rows.
class ShortcutDeletionQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShortcutDeletion)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE void deleteShortcut(ShortcutViewModel *viewModel, const QString &shortcutId) const;
};
