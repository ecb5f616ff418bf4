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

// `top` drawn over the opaque `bottom`: the opaque colour that is seen.
[[nodiscard]] QColor blendedOver(const QColor &top, const QColor &bottom);
// The contrast ratio of `text` drawn over the opaque `background` (WCAG 2: from 1, no
// difference in luminance, to 21, black on white); a translucent text is blended over it first.
[[nodiscard]] double contrastRatio(const QColor &text, const QColor &background);
// `text` where it reaches `minimum` over `background`; else the nearest darker shade of its hue
// over a light background, or lighter over a dark one, that does (as the desktops'
// increased-contrast palettes shade their colours), opaque as it then looks.
[[nodiscard]] QColor readableOn(const QColor &text, const QColor &background, double minimum);

} // namespace Color
