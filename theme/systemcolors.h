#pragma once

#include <QColor>

// The platform's named colours, resolved against the system's light or dark appearance at
// each call (so they follow an appearance change the next time they are asked for).
namespace SystemColors {
[[nodiscard]] QColor label();
[[nodiscard]] QColor secondaryLabel();
[[nodiscard]] QColor windowBackground();
[[nodiscard]] QColor controlBackground();
[[nodiscard]] QColor accent();
[[nodiscard]] QColor green();
[[nodiscard]] QColor yellow();
[[nodiscard]] QColor purple();
[[nodiscard]] QColor blue();
[[nodiscard]] QColor red();
[[nodiscard]] QColor orange();
[[nodiscard]] QColor pink();
[[nodiscard]] QColor teal();
[[nodiscard]] QColor indigo();
[[nodiscard]] QColor gray();
} // namespace SystemColors
