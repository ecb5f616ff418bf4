#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The colour theme the user chose: follow the system, or a fixed light or dark palette.
namespace Themes {
Q_NAMESPACE

// The order is that of allCases (the settings sheet lists them so).
enum class Theme { system, light, dark };
Q_ENUM_NS(Theme)

inline constexpr std::array<Theme, 3> allCases{Theme::system, Theme::light, Theme::dark};

// The stored form: "system", "light" or "dark".
[[nodiscard]] QString rawValue(Theme theme);
// Exact and case-sensitive: "Dark" names no theme.
[[nodiscard]] std::optional<Theme> fromRawValue(QStringView rawValue);
} // namespace Themes

using Theme = Themes::Theme;
