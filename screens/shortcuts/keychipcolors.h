#pragma once

#include <QColor>
#include <QStringView>

// The colours of a key chip by key name: the four plain modifier names ("Command"/"cmd",
// "Option"/"opt", "Shift", "Control"/"ctrl", in any case, whole names only) in the desktop's
// blue, purple, orange and green; every other name (right-hand modifiers included) in the text
// colour on the secondary text colour. Fills are the text colour at 0.15. The desktop's standard
// colours, resolved at each call, so they follow its light or dark appearance, not the theme.
namespace KeyChipColors {

[[nodiscard]] QColor keyColor(QStringView keyName);
[[nodiscard]] QColor keyBackgroundColor(QStringView keyName);

} // namespace KeyChipColors
