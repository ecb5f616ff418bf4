/*
 * Converts themes to and from their stored names; fromRawValue() searches allCases through
 * rawValue(), so the names are spelled in one place only.
 */
#include "theme/theme.h"

namespace Themes {

QString rawValue(Theme theme)
{
    switch (theme) {
    case Theme::system: return QStringLiteral("system");
    case Theme::light: return QStringLiteral("light");
    case Theme::dark: return QStringLiteral("dark");
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<Theme> fromRawValue(QStringView raw)
{
    for (Theme theme : allCases) {
        if (raw == rawValue(theme))
            return theme;
    }
    return std::nullopt;
}

} // namespace Themes
