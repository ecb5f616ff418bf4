#pragma once

#include "platform/workspace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Desktop entries as the desktop-entry specification reads them: where the file of an id is,
// whether the desktop shows it, whether it describes an application, and its name. Nothing
// here reads the Exec line. An entry is read only when it is a regular file (see RegularFile);
// the ...Entry forms take the text itself.
namespace DesktopEntries {

// The folders searched for entries, most important first: $XDG_DATA_HOME (else
// ~/.local/share), then each of $XDG_DATA_DIRS (else /usr/local/share and /usr/share); relative
// paths are ignored, as the specification asks. Read from the environment at each call.
[[nodiscard]] QStringList dataDirs();
// The desktops named by $XDG_CURRENT_DESKTOP, for OnlyShowIn and NotShowIn.
[[nodiscard]] QStringList currentDesktops();

// The file with `desktopId` under the applications folder of the first of `dataDirs` that has
// one ("kde4-konsole.desktop" also matches kde4/konsole.desktop), or an empty string. A part
// between hyphens that is ".", ".." or empty never names a folder.
[[nodiscard]] QString find(const QString &desktopId, const QStringList &dataDirs);
// Whether the entry at `path` is to be offered on `desktops`: false when it cannot be read as
// a desktop entry, is Hidden or NoDisplay, or OnlyShowIn or NotShowIn rules these desktops out.
[[nodiscard]] bool isShown(const QString &path, const QStringList &desktops);
[[nodiscard]] bool isShownEntry(const QByteArray &text, const QStringList &desktops);
// Why the file at `path` is not a desktop entry of type Application; empty when it is.
[[nodiscard]] ApplicationFileProblem applicationProblem(const QString &path);
// The same for an entry's text; its detail names no file ("is a desktop entry without a Type, ...").
[[nodiscard]] ApplicationFileProblem entryProblem(const QByteArray &text);
// The Name of the entry in `locale` (GLib's form, "zh_CN"; empty: the untranslated one),
// trimmed; empty when it cannot be read or has none. GLib falls back from "zh_CN" to "zh".
[[nodiscard]] QString name(const QString &path, const QByteArray &locale);
[[nodiscard]] QString nameOfEntry(const QByteArray &text, const QByteArray &locale);

} // namespace DesktopEntries
