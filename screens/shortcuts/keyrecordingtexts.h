#pragma once

#include "engine/shortcut.h"
#include "engine/shortcutviewmodel.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The texts of the key recording card that are more than one lookup.
namespace KeyRecordingTexts {

// How the conflict line names the other shortcut: an application by its file name (extension
// included), a web address as stored, a system action by its title.
[[nodiscard]] QString conflictActionName(const ShortcutAction &action);
// The conflict's detail line, or an empty text when the card shows none.
[[nodiscard]] QString conflictDetail(
    ShortcutViewModel::ConflictType type, const std::optional<Shortcut> &conflicting);
// Writes the three lines the card prints each time its placeholder comes into view.
void announcePlaceholder();

} // namespace KeyRecordingTexts

// The same for QML.
class KeyRecordingTextsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyRecordingTexts)
    QML_SINGLETON
public:
    using QObject::QObject;

    // `conflicting` as the view model shows it (a shortcut's map, or null); pass
    // LanguageManager.revision from a binding.
    Q_INVOKABLE QString conflictDetail(
        ShortcutViewModel::ConflictType type, const QVariant &conflicting, int revision = 0) const;
    Q_INVOKABLE void announcePlaceholder() const { KeyRecordingTexts::announcePlaceholder(); }
};
