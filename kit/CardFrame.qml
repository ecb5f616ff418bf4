import QtQuick
import Tarnello

// The frame of a section card: a rounded fill on the desktop's window background, a soft
// shadow and a purple-to-blue hairline. A frame that may grow as tall as a long list sets
// `flatHairline`: it then draws the hairline in the gradient's middle colour on its own border,
// as nothing of it may go through an offscreen picture of its size.
Item {
    id: root

    property color fill: SystemColors.windowBackground
    property real radius: 16
    property bool flatHairline: false

    readonly property color hairlineStart: SystemColors.withOpacity(SystemColors.purple, 0.3)
    readonly property color hairlineEnd: SystemColors.withOpacity(SystemColors.blue, 0.2)

    Shadow {
        anchors.fill: background
        target: background
        look: Shadows.card
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: root.flatHairline ? 1 : 0
        // The gradient's two ends mixed by their weight, as the eye averages them on a long edge.
        border.color: Qt.rgba((SystemColors.purple.r * 0.3 + SystemColors.blue.r * 0.2) / 0.5,
            (SystemColors.purple.g * 0.3 + SystemColors.blue.g * 0.2) / 0.5,
            (SystemColors.purple.b * 0.3 + SystemColors.blue.b * 0.2) / 0.5, 0.25)
    }

    GradientStroke {
        visible: !root.flatHairline
        anchors.fill: background
        radius: root.radius
        lineWidth: 1
        colors: [root.hairlineStart, root.hairlineEnd]
    }
}
