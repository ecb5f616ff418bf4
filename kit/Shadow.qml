import QtQuick
import Qt5Compat.GraphicalEffects

// The shadow of `target`, drawn behind it: place it before the target, with the same geometry.
// `blur` is the shadow's radius in points; the shadow draws the target's shape only.
DropShadow {
    id: root

    property Item target
    property real blur: 8

    source: target
    radius: blur
    samples: Math.min(2 * Math.ceil(blur) + 1, 33)
    transparentBorder: true
    cached: true
}
