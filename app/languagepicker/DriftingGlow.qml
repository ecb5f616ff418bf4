import QtQuick
import Qt5Compat.GraphicalEffects

// A soft light circle of the picker's background: `color` at 0.1 in the centre fading to clear at
// the edge, then blurred by `blur`. The blur is drawn once; moving the item moves the picture.
Item {
    id: root

    property color color: "blue"
    property real diameter: 100
    property real blur: 0

    width: diameter
    height: diameter

    RadialGradient {
        id: glow
        anchors.fill: parent
        visible: false
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.1 * root.color.a) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    FastBlur {
        anchors.fill: parent
        source: glow
        radius: root.blur
        transparentBorder: true
        cached: true
    }
}
