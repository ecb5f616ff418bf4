#include "shortcutdeletion.h"

#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"

namespace ShortcutDeletion {

void deleteShortcut(ShortcutViewModel &viewModel, const QString &shortcutId)
{
    ShortcutService &service = viewModel.shortcutService();
    QList<Shortcut> shortcuts = service.shortcuts();
    shortcuts.removeIf([&](const Shortcut &s) { return s.id == shortcutId; });
    service.setShortcuts(std::move(shortcuts));
    service.saveShortcuts();
    Platform::current().notificationCenter().post(kShortcutsChangedNotification);
}

} // namespace ShortcutDeletion

void ShortcutDeletionQml::deleteShortcut(ShortcutViewModel *viewModel, const QString &shortcutId) const
{
    if (viewModel)
        ShortcutDeletion::deleteShortcut(*viewModel, shortcutId);
}
