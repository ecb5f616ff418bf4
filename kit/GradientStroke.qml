import QtQuick
import Tarnello

// The edge of a rounded rectangle, `lineWidth` wide and drawn inside its bounds, painted with a
// diagonal gradient over `colors`.
GradientPaint {
    shape: GradientPaint.Outline
}
