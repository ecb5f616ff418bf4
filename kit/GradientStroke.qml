import QtQuick
import Qt5Compat.GraphicalEffects
import Tarnello

// The edge of a rounded rectangle, `lineWidth` wide and drawn inside its bounds, painted with a
// diagonal gradient over `colors`.
Item {
    id: root

    property var colors: []
    property real radius: 0
    property real lineWidth: 1

    Rectangle {
        id: ring
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.lineWidth
        border.color: "white"
        visible: false
    }

    LinearGradient {
        anchors.fill: parent
        source: ring
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: KitGradient { colors: root.colors }
    }
}
