import QtQuick
import Tarnello

// A soft light circle of the picker's background: `color` at 0.1 in the centre fading to clear at
// the edge. It is painted once; moving the item moves the picture.
Item {
    id: root

    property color color: "blue"
    property real diameter: 100

    width: diameter
    height: diameter

    GradientPaint {
        anchors.fill: parent
        radial: true
        colors: [Qt.rgba(root.color.r, root.color.g, root.color.b, 0.1 * root.color.a), "transparent"]
    }
}
