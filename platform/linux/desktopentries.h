#pragma once

#include "platform/workspace.h"

#include <QString>
#include <QStringList>

// Desktop entries as the desktop-entry specification reads them: where the file of an id is,
// whether the desktop shows it, and whether it describes an application. Nothing here reads
// the Exec line.
namespace DesktopEntries {

// The folders searched for entries, most important first: $XDG_DATA_HOME (else
// ~/.local/share), then each of $XDG_DATA_DIRS (else /usr/local/share and /usr/share); relative
// paths are ignored, as the specification asks. Read from the environment at each call.
[[nodiscard]] QStringList dataDirs();
// The desktops named by $XDG_CURRENT_DESKTOP, for OnlyShowIn and NotShowIn.
[[nodiscard]] QStringList currentDesktops();

// The file with `desktopId` under the applications folder of the first of `dataDirs` that has
// one ("kde4-konsole.desktop" also matches kde4/konsole.desktop), or an empty string.
[[nodiscard]] QString find(const QString &desktopId, const QStringList &dataDirs);
// Whether the entry at `path` is to be offered on `desktops`: false when it cannot be read as
// a desktop entry, is Hidden or NoDisplay, or OnlyShowIn or NotShowIn rules these desktops out.
[[nodiscard]] bool isShown(const QString &path, const QStringList &desktops);
// Why the file at `path` is not a desktop entry of type Application; empty when it is.
[[nodiscard]] ApplicationFileProblem applicationProblem(const QString &path);

} // namespace DesktopEntries
