#pragma once

#include "engine/shortcut.h"
#include "engine/shortcutstats.h"

#include <QList>
#include <QString>

// The figures of the usage statistics card, as plain functions of the aggregates.
namespace StatsFigures {

// The text shown when no kind of action was used; fixed, not looked up.
inline const QString kUnknownCategory = QStringLiteral("未知");

// Uses per day: `total` divided by the range in whole days, truncating; a range below 2 divides
// by 1, so a stored 0 or negative range never divides by nothing.
[[nodiscard]] qint64 dailyAverage(qint64 total, qint64 rangeDays);

// The category of the first row with the highest count; kUnknownCategory without rows.
[[nodiscard]] QString mostUsedCategory(const QList<ShortcutStats::CategoryData> &rows);

// The symbol of a category text: the fixed Chinese words, or the texts of the three category
// keys in the current language; anything else the question mark.
[[nodiscard]] QString categoryIcon(const QString &category);

// The symbol of an action in the statistics list (its own table, not the editor's).
[[nodiscard]] QString actionIcon(const ShortcutAction &action);

// What a key chip of the statistics list shows for a key name: the desktop's word for the key
// where it has one, else a symbol for the modifiers and a few keys (exact, case-sensitive), the
// text of "keyboard.key.space" for Space, else the name.
[[nodiscard]] QString keySymbol(const QString &keyName);

// Share of `count` in `total`, in percent; 0 when there are no records.
[[nodiscard]] double sharePercent(qint64 count, qint64 total);
// The share as "%.1f%%" prints it.
[[nodiscard]] QString shareText(double percent);

} // namespace StatsFigures
