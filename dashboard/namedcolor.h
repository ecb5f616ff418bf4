#pragma once

#include <QColor>
#include <QString>

// The desktop's standard named colours that the dashboard's tables name (tip categories,
// holiday tints). Tables keep the name; the colour is resolved at each drawing, so it follows
// the desktop's light or dark appearance.
enum class NamedColor { red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink };

[[nodiscard]] QColor resolvedColor(NamedColor color);
// The lower-case name ("mint").
[[nodiscard]] QString colorName(NamedColor color);
