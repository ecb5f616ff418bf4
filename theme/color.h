#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

// Colours from hexadecimal texts, and the opacity rule the palette uses.
namespace Color {

// "#3B82F6", "80FF0000" (alpha first), "F0A" (each digit doubled). The digits are read up to
// the first character that is not one, and the colour is split by the length of the whole text
// (without the non-alphanumeric characters at its ends), so a text of any other length is opaque
// black. Never fails: every text gives a colour, in sRGB.
[[nodiscard]] QColor fromHex(QStringView text);
// For string-builder expressions, which do not convert to a view.
[[nodiscard]] inline QColor fromHex(const QString &text) { return fromHex(QStringView(text)); }

// `color` with its alpha multiplied by `opacity` (clamped to 0...1), as layered opacities combine.
[[nodiscard]] QColor withOpacity(QColor color, double opacity);

} // namespace Color
