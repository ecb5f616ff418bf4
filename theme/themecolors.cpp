/*
 * Turns the current theme into concrete colours, reading it at each call so that a change shows
 * the next time a colour is requested. adaptive() gives the system theme its own branch, which
 * hands over to the desktop's colours. themedIn(), gradientColors() and shadow() know only dark
 * and not dark, so system gets light values there even on a dark desktop. blue(), amber(),
 * indigo(), purple() and rose() stand apart: each is one hex, parsed once.
 */
#include "theme/themecolors.h"

#include "theme/color.h"
#include "theme/systemcolors.h"
#include "theme/thememanager.h"

#include <QString>

#include <optional>

namespace {

Theme currentTheme() { return ThemeManager::shared().currentTheme(); }

// Only the dark form is softened, to 0.9. The theme is a parameter so that keyBackground() can use
// one reading of it for both colour and opacity.
QColor themedIn(Theme theme, QStringView darkHex, QStringView lightHex)
{
    if (theme == Theme::dark)
        return Color::withOpacity(Color::fromHex(darkHex), 0.9);
    return Color::fromHex(lightHex);
}

struct KeyHexes
{
    QStringView dark;
    QStringView light;
};

// The hexes of a modifier key's cap, or none for any other key.
std::optional<KeyHexes> modifierHexes(QStringView keyName)
{
    // Lower-casing makes "CMD" and "cmd" equal, but the whole name must match, so "RightShift" is
    // no modifier.
    const QString name = keyName.toString().toLower();
    if (name == u"command" || name == u"cmd")
        return KeyHexes{u"60A5FA", u"3B82F6"};
    if (name == u"option" || name == u"opt")
        return KeyHexes{u"A78BFA", u"8B5CF6"};
    if (name == u"shift")
        return KeyHexes{u"FBBF24", u"F59E0B"};
    if (name == u"control" || name == u"ctrl")
        return KeyHexes{u"34D399", u"10B981"};
    return std::nullopt;
}

} // namespace

namespace ThemeColors {

// Takes the light hex first, whereas themed() takes the dark one first; swapping them still
// compiles and inverts the theme. systemColor is called only under the system theme.
QColor adaptive(QStringView lightHex, QStringView darkHex, SystemColor systemColor)
{
    switch (currentTheme()) {
    case Theme::system: return systemColor();
    case Theme::light: return Color::fromHex(lightHex);
    case Theme::dark: return Color::fromHex(darkHex);
    }
    Q_UNREACHABLE();
    return {};
}

QColor themed(QStringView darkHex, QStringView lightHex)
{
    return themedIn(currentTheme(), darkHex, lightHex);
}

// Dark uses the first two colours, the other themes the last two, so the middle one ends a dark
// gradient and starts a light one.
QList<QColor> gradientColors(QStringView first, QStringView second, QStringView third)
{
    if (currentTheme() == Theme::dark)
        return {Color::fromHex(first), Color::withOpacity(Color::fromHex(second), 0.8)};
    return {Color::fromHex(second), Color::withOpacity(Color::fromHex(third), 0.7)};
}

QColor blue()
{
    static const QColor color = Color::fromHex(u"3B82F6");
    return color;
}

QColor amber()
{
    static const QColor color = Color::fromHex(u"F59E0B");
    return color;
}

QColor indigo()
{
    static const QColor color = Color::fromHex(u"6366F1");
    return color;
}

QColor purple()
{
    static const QColor color = Color::fromHex(u"8B5CF6");
    return color;
}

QColor rose()
{
    static const QColor color = Color::fromHex(u"F43F5E");
    return color;
}

QColor accentText() { return adaptive(u"3B82F6", u"60A5FA", SystemColors::secondaryLabel); }

QColor textPrimary() { return adaptive(u"111827", u"F9FAFB", SystemColors::label); }

QColor textSecondary() { return adaptive(u"4B5563", u"9CA3AF", SystemColors::secondaryLabel); }

QColor windowBackground() { return adaptive(u"F9FAFB", u"111827", SystemColors::windowBackground); }

QColor cardBackground() { return adaptive(u"FFFFFF", u"1E293B", SystemColors::controlBackground); }

// The accents take the desktop's own accent, green or yellow while the theme follows the system.
QColor accent() { return adaptive(u"8B5CF6", u"A78BFA", SystemColors::accent); }

QColor indigoAccent() { return adaptive(u"6366F1", u"818CF8", SystemColors::accent); }

QColor success() { return adaptive(u"10B981", u"34D399", SystemColors::green); }

QColor warning() { return adaptive(u"F59E0B", u"FBBF24", SystemColors::yellow); }

QList<QColor> purpleGradient() { return gradientColors(u"A78BFA", u"8B5CF6", u"7C3AED"); }

QList<QColor> blueGradient() { return gradientColors(u"60A5FA", u"3B82F6", u"2563EB"); }

QList<QColor> indigoGradient() { return gradientColors(u"818CF8", u"6366F1", u"4F46E5"); }

LinearGradient cardBorderGradient()
{
    // Under system the second colour is already translucent before this step: a light desktop
    // gives 0.5 * 0.2 = 0.1.
    return {QPointF(0, 0), QPointF(1, 1),
        {Color::withOpacity(accent(), 0.3), Color::withOpacity(accentText(), 0.2)}};
}

QColor shadow() { return Color::withOpacity(QColor(0, 0, 0), currentTheme() == Theme::dark ? 0.25 : 0.12); }

QColor keyColor(QStringView keyName)
{
    if (const std::optional<KeyHexes> hexes = modifierHexes(keyName))
        return themed(hexes->dark, hexes->light);
    // Unlike the modifiers, other keys follow the desktop's label colour under system.
    return textPrimary();
}

QColor keyBackground(QStringView keyName)
{
    const Theme theme = currentTheme();
    const std::optional<KeyHexes> hexes = modifierHexes(keyName);
    const QColor base
        = hexes ? themedIn(theme, hexes->dark, hexes->light) : themedIn(theme, u"9CA3AF", u"6B7280");
    // Multiplies the alpha that base already has: 0.9 * 0.25 = 0.225 in dark, 1 * 0.15 otherwise.
    return Color::withOpacity(base, theme == Theme::dark ? 0.25 : 0.15);
}

} // namespace ThemeColors
