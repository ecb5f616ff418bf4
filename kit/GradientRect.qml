import QtQuick
import Qt5Compat.GraphicalEffects
import Tarnello

// A rounded rectangle filled with a linear gradient over `colors`, evenly spaced; diagonal
// (top-leading to bottom-trailing) unless `start` and `end` say otherwise, in item pixels.
Item {
    id: root

    property var colors: []
    property real radius: 0
    property point start: Qt.point(0, 0)
    property point end: Qt.point(width, height)

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: root.radius
        visible: false
    }

    LinearGradient {
        anchors.fill: parent
        source: shape
        start: root.start
        end: root.end
        gradient: KitGradient { colors: root.colors }
    }
}
