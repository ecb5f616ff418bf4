#include "kit/palette.h"

#include "platform/appearance.h"
#include "platform/platform.h"
#include "theme/color.h"
#include "theme/systemcolors.h"
#include "theme/themecolors.h"
#include "theme/thememanager.h"
#include "theme/thememetrics.h"

namespace {

// QML receives the colours as a list of variants in the same order, which matters because the
// callers pass gradients. An empty list stays empty.
QVariantList toVariantList(const QList<QColor> &colors)
{
    QVariantList list;
    list.reserve(colors.size());
    for (const QColor &color : colors)
        list.append(color);
    return list;
}

} // namespace

// Each palette object makes its own two connections and so counts its own revision; a binding
// should pass the revision of the palette it calls.
PaletteBase::PaletteBase(QObject *parent)
    : QObject(parent)
{
    // Both services outlive any QML engine on their platform; the connections end with them.
    connect(&ThemeManager::shared(), &ThemeManager::currentThemeChanged, this, &PaletteBase::bump);
    // Needed beside the theme signal because isDark and the system colours follow the desktop,
    // which can change while the theme stays the same.
    connect(&Platform::current().appearance(), &Appearance::changed, this, &PaletteBase::bump);
}

void PaletteBase::bump()
{
    // The count must rise before the signal: bindings run again during the emit, and they have to
    // find the new number, for example 1 after 0.
    ++m_revision;
    emit changed();
}

bool PaletteBase::isDark() const { return Platform::current().appearance().isDark(); }

QColor PaletteBase::readable(const QColor &text, const QColor &background, bool large) const
{
    // A translucent background is a tint over the desktop's material, which the cards stand on.
    const QColor behind = background.alpha() < 255
        ? Color::blendedOver(background, SystemColors::windowBackground())
        : background;
    // A little to spare for the faint tints that cards lay under their texts.
    return Color::readableOn(text, behind, large ? 3.4 : 5.2);
}

QColor PaletteBase::withOpacity(const QColor &color, qreal opacity) const
{
    return Color::withOpacity(color, opacity);
}

// These getters are read again on changed(), as their properties name it as the notify signal.
QColor SystemColorsQml::label() const { return SystemColors::label(); }
QColor SystemColorsQml::secondaryLabel() const { return SystemColors::secondaryLabel(); }
QColor SystemColorsQml::windowBackground() const { return SystemColors::windowBackground(); }
QColor SystemColorsQml::controlBackground() const { return SystemColors::controlBackground(); }
QColor SystemColorsQml::accent() const { return SystemColors::accent(); }
QColor SystemColorsQml::blue() const { return SystemColors::blue(); }
QColor SystemColorsQml::purple() const { return SystemColors::purple(); }
QColor SystemColorsQml::green() const { return SystemColors::green(); }
QColor SystemColorsQml::yellow() const { return SystemColors::yellow(); }
QColor SystemColorsQml::orange() const { return SystemColors::orange(); }
QColor SystemColorsQml::red() const { return SystemColors::red(); }
QColor SystemColorsQml::pink() const { return SystemColors::pink(); }
QColor SystemColorsQml::teal() const { return SystemColors::teal(); }
QColor SystemColorsQml::indigo() const { return SystemColors::indigo(); }
QColor SystemColorsQml::gray() const { return SystemColors::gray(); }

// The first five, blue to rose, are declared CONSTANT, so QML does not read them again after a
// change. If one of them is made to depend on the theme, its property needs NOTIFY changed as
// well.
QColor ThemeColorsQml::blue() const { return ThemeColors::blue(); }
QColor ThemeColorsQml::amber() const { return ThemeColors::amber(); }
QColor ThemeColorsQml::indigo() const { return ThemeColors::indigo(); }
QColor ThemeColorsQml::purple() const { return ThemeColors::purple(); }
QColor ThemeColorsQml::rose() const { return ThemeColors::rose(); }
QColor ThemeColorsQml::accentText() const { return ThemeColors::accentText(); }
QColor ThemeColorsQml::textPrimary() const { return ThemeColors::textPrimary(); }
QColor ThemeColorsQml::textSecondary() const { return ThemeColors::textSecondary(); }
QColor ThemeColorsQml::windowBackground() const { return ThemeColors::windowBackground(); }
QColor ThemeColorsQml::cardBackground() const { return ThemeColors::cardBackground(); }
QColor ThemeColorsQml::accent() const { return ThemeColors::accent(); }
QColor ThemeColorsQml::indigoAccent() const { return ThemeColors::indigoAccent(); }
QColor ThemeColorsQml::success() const { return ThemeColors::success(); }
QColor ThemeColorsQml::warning() const { return ThemeColors::warning(); }
QColor ThemeColorsQml::shadow() const { return ThemeColors::shadow(); }
QVariantList ThemeColorsQml::purpleGradient() const { return toVariantList(ThemeColors::purpleGradient()); }
QVariantList ThemeColorsQml::blueGradient() const { return toVariantList(ThemeColors::blueGradient()); }
QVariantList ThemeColorsQml::indigoGradient() const { return toVariantList(ThemeColors::indigoGradient()); }
QVariantList ThemeColorsQml::cardBorderGradient() const
{
    // Only the colours are handed over; the screen that draws the border has to apply the
    // direction itself.
    return toVariantList(ThemeColors::cardBorderGradient().colors);
}
qreal ThemeMetricsQml::spacingXXS() const { return ThemeMetrics::spacingXXS; }
qreal ThemeMetricsQml::spacingXS() const { return ThemeMetrics::spacingXS; }
qreal ThemeMetricsQml::spacingS() const { return ThemeMetrics::spacingS; }
qreal ThemeMetricsQml::spacingM() const { return ThemeMetrics::spacingM; }
qreal ThemeMetricsQml::spacingL() const { return ThemeMetrics::spacingL; }
qreal ThemeMetricsQml::spacingXL() const { return ThemeMetrics::spacingXL; }
qreal ThemeMetricsQml::sectionSpacing() const { return ThemeMetrics::sectionSpacing; }

// The unnamed int is ignored here. It exists so that a binding reads `revision` while building the
// call: when that goes from 3 to 4 the binding runs again and gets the new colour for the same key
// name. Without it, QML would see no property to watch.
QColor ThemeColorsQml::keyColor(const QString &keyName, int) const { return ThemeColors::keyColor(keyName); }

QColor ThemeColorsQml::keyBackground(const QString &keyName, int) const
{
    return ThemeColors::keyBackground(keyName);
}

// Takes no revision, since the text is the only input.
QColor ThemeColorsQml::fromHex(const QString &hex) const { return Color::fromHex(hex); }
