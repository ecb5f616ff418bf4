#include "theme/systemcolors.h"

#include "platform/appearance.h"
#include "platform/platform.h"

// The conventional light and dark values of the desktop's named colours. Labels are black or
// white at an opacity rather than grey, so they keep their contrast over tinted backgrounds.
namespace {

bool isDark() { return Platform::current().appearance().isDark(); }

QColor pick(QRgb light, QRgb dark) { return QColor::fromRgba(isDark() ? dark : light); }

} // namespace

namespace SystemColors {

QColor label() { return isDark() ? QColor::fromRgbF(1, 1, 1, 0.85f) : QColor::fromRgbF(0, 0, 0, 0.85f); }

QColor secondaryLabel()
{
    return isDark() ? QColor::fromRgbF(1, 1, 1, 0.6f) : QColor::fromRgbF(0, 0, 0, 0.62f);
}

QColor windowBackground() { return pick(0xFFECECEC, 0xFF323232); }

QColor controlBackground() { return pick(0xFFFFFFFF, 0xFF1E1E1E); }

QColor accent() { return Platform::current().appearance().accentColor(); }

QColor green() { return pick(0xFF28CD41, 0xFF32D74B); }

QColor yellow() { return pick(0xFFFFCC00, 0xFFFFD60A); }

QColor purple() { return pick(0xFFAF52DE, 0xFFBF5AF2); }

QColor blue() { return pick(0xFF007AFF, 0xFF0A84FF); }

QColor red() { return pick(0xFFFF3B30, 0xFFFF453A); }

QColor orange() { return pick(0xFFFF9500, 0xFFFF9F0A); }

QColor pink() { return pick(0xFFFF2D55, 0xFFFF375F); }

QColor teal() { return pick(0xFF30B0C7, 0xFF40C8E0); }

QColor indigo() { return pick(0xFF5856D6, 0xFF5E5CE6); }

QColor gray() { return pick(0xFF8E8E93, 0xFF98989D); }

} // namespace SystemColors
