#pragma once

#include "engine/shortcut.h"

#include <QString>

// The one sentence that tells what a shortcut does, in the interface language, as every list of
// shortcuts shows it. Looked up afresh at each call, so it follows a language change.
namespace ActionSentence {

// The key of an application's display name: "app.name." and the path's last component without
// ".app" and ".desktop", lower-cased ("/usr/share/applications/Foo.desktop" → "app.name.foo").
[[nodiscard]] QString applicationNameKey(const QString &path);
// The name shown for the application at `path`: the table's text of applicationNameKey(); where
// the table has none, the desktop entry's own Name in the interface language; else the file name
// without its extension. Never the raw key.
[[nodiscard]] QString applicationName(const QString &path);
// "shortcut.list.action.open_app" with "{app}", "shortcut.list.action.open_website" with "{url}"
// (the address as stored) or "shortcut.list.action.system" with "{action}" replaced.
[[nodiscard]] QString actionDescription(const ShortcutAction &action);

} // namespace ActionSentence
