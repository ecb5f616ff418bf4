#include "keychipcolors.h"

#include "theme/color.h"
#include "theme/systemcolors.h"

#include <optional>

namespace {

constexpr double kFillOpacity = 0.15;

std::optional<QColor> modifierColor(QStringView keyName)
{
    const QString name = keyName.toString().toLower();
    if (name == u"command" || name == u"cmd")
        return SystemColors::blue();
    if (name == u"option" || name == u"opt")
        return SystemColors::purple();
    if (name == u"shift")
        return SystemColors::orange();
    if (name == u"control" || name == u"ctrl")
        return SystemColors::green();
    return std::nullopt;
}

} // namespace

namespace KeyChipColors {

QColor keyColor(QStringView keyName) { return modifierColor(keyName).value_or(SystemColors::label()); }

QColor keyBackgroundColor(QStringView keyName)
{
    return Color::withOpacity(modifierColor(keyName).value_or(SystemColors::secondaryLabel()), kFillOpacity);
}

} // namespace KeyChipColors
