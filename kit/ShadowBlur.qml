import QtQuick
import Qt5Compat.GraphicalEffects
import Tarnello

// The shadow of any shape but a rounded rectangle: the target blurred by the effect.
DropShadow {
    required property Shadow shadow

    source: shadow.target
    radius: shadow.blur
    samples: Math.min(2 * Math.ceil(shadow.blur) + 1, 33)
    transparentBorder: true
    cached: true
    color: shadow.color
    horizontalOffset: shadow.horizontalOffset
    verticalOffset: shadow.verticalOffset
}
