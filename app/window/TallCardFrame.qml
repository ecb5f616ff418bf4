import QtQuick
import Tarnello

// A card's background that may be as tall as a long list: the fill, a soft shadow and a
// hairline, none of which draws through an offscreen picture of its size.
Item {
    id: root

    property color fill: SystemColors.windowBackground
    property real radius: 16

    Shadow {
        anchors.fill: background
        target: background
        blur: 8
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: 1
        // The middle of the purple-to-blue hairline the other cards draw.
        border.color: Qt.rgba((SystemColors.purple.r * 0.3 + SystemColors.blue.r * 0.2) / 0.5,
            (SystemColors.purple.g * 0.3 + SystemColors.blue.g * 0.2) / 0.5,
            (SystemColors.purple.b * 0.3 + SystemColors.blue.b * 0.2) / 0.5, 0.25)
    }
}
