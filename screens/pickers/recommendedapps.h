#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Workspace;

// The recommended applications of the application picker: four categories in chip order and
// the applications of each, by the role they fill on a desktop. Each role names a short list
// of desktop-entry ids (the GNOME, KDE, Xfce, LXQt ... ones), and the first id installed gives
// the path.
namespace RecommendedApps {

struct Entry
{
    QString categoryKey; // text key of the category
    QString nameKey; // text key of the displayed name
    QStringList desktopIds; // most likely first; never empty
    QString icon; // symbol name
    QString colorName; // a standard colour: "blue", "yellow" ...
};

// Where the fallback path points when none of an entry's ids is installed.
inline constexpr QStringView kFallbackFolder = u"/usr/share/applications/";
// The grid shows at most this many applications of a category.
inline constexpr int kGridLimit = 8;

// The text keys of the categories, in chip order: common, productivity, creative, system.
[[nodiscard]] const QStringList &categoryKeys();
// Every entry, grouped by category in chip order, in grid order within each.
[[nodiscard]] const QList<Entry> &entries();
// The path of the first of the entry's ids that `workspace` finds installed, else the first
// id under /usr/share/applications (shown like any other, failing to open like any missing
// application).
[[nodiscard]] QString resolvedPath(const Entry &entry, const Workspace &workspace);

} // namespace RecommendedApps
