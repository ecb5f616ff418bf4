#pragma once

#include <QtGlobal>

// Fixed spacing steps, in points (device-independent pixels).
namespace ThemeMetrics {
inline constexpr qreal spacingXXS = 2;
inline constexpr qreal spacingXS = 4;
inline constexpr qreal spacingS = 6;
inline constexpr qreal spacingM = 8;
inline constexpr qreal spacingL = 12;
inline constexpr qreal spacingXL = 16;
inline constexpr qreal sectionSpacing = spacingXL;
} // namespace ThemeMetrics
