#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QStringView>

// The palette the screens draw with. The members that depend on the theme read
// ThemeManager::shared().currentTheme() at every call and keep nothing, so a screen picks up a
// theme change the next time it draws.
namespace ThemeColors {

// One of the desktop's named colours (see SystemColors), resolved when it is called.
using SystemColor = QColor (*)();

// A linear gradient in the unit square of the shape it fills; its colours are evenly spaced.
struct LinearGradient
{
    QPointF startPoint;
    QPointF endPoint;
    QList<QColor> colors;
};

// system: the named colour, which follows the system's appearance; light or dark: that hex.
[[nodiscard]] QColor adaptive(QStringView lightHex, QStringView darkHex, SystemColor systemColor);
// dark: the dark hex at opacity 0.9; system and light: the light hex, opaque.
[[nodiscard]] QColor themed(QStringView darkHex, QStringView lightHex);
// Two colours; the caller makes the gradient. dark: the first hex, then the second at 0.8;
// system and light: the second hex, then the third at 0.7.
[[nodiscard]] QList<QColor> gradientColors(QStringView first, QStringView second, QStringView third);

// Fixed colours, the same in every theme.
[[nodiscard]] QColor blue();
[[nodiscard]] QColor amber();
[[nodiscard]] QColor indigo();
[[nodiscard]] QColor purple();
[[nodiscard]] QColor rose();

// Text and surfaces (adaptive).
[[nodiscard]] QColor accentText();
[[nodiscard]] QColor textPrimary();
[[nodiscard]] QColor textSecondary();
[[nodiscard]] QColor windowBackground();
[[nodiscard]] QColor cardBackground();

// Accents: under system the desktop's accent colour, its standard green or yellow.
[[nodiscard]] QColor accent();
[[nodiscard]] QColor indigoAccent();
[[nodiscard]] QColor success();
[[nodiscard]] QColor warning();

[[nodiscard]] QList<QColor> purpleGradient();
[[nodiscard]] QList<QColor> blueGradient();
[[nodiscard]] QList<QColor> indigoGradient();
// From the top-leading to the bottom-trailing corner: accent at 0.3, then accentText at 0.2.
[[nodiscard]] LinearGradient cardBorderGradient();
// Black at 0.25 in the dark theme, 0.12 otherwise.
[[nodiscard]] QColor shadow();

// Key caps: the modifiers ("Command"/"cmd", "Option"/"opt", "Shift", "Control"/"ctrl", in any
// case) have colours of their own; every other key name shares one pair.
[[nodiscard]] QColor keyColor(QStringView keyName);
[[nodiscard]] QColor keyBackground(QStringView keyName);

} // namespace ThemeColors
