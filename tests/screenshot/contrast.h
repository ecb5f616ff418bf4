#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class QQuickWindow;

// The readability rule of the screens: every shown text stands out from what is drawn behind it
// by a contrast ratio (WCAG 2) of at least 4.5:1, or 3:1 for large text (18 px and up, or bold
// from 14 px).
namespace Contrast {

// The WCAG contrast ratio of two opaque colours, from 1 (same luminance) to 21.
[[nodiscard]] double ratio(const QColor &a, const QColor &b);
// The least ratio a text of this size and weight must reach.
[[nodiscard]] double required(int pixelSize, int weight);

struct Finding
{
    QString item; // the item's objectName, else its text, with its QML file
    double ratio = 0;
    double required = 0;
    QColor text; // as drawn over the background
    QColor background;
    int pixelSize = 0;
};

// Checks every visible text item of `window`: its colour, at the opacity it is drawn with,
// against the pixels behind it, sampled with the texts hidden. Hides the texts for that and
// leaves them hidden (the window is thrown away after). Returns the texts below the rule.
[[nodiscard]] QList<Finding> check(QQuickWindow &window);

} // namespace Contrast
