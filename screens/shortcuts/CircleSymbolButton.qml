import QtQuick
import QtQuick.Controls
import Tarnello

// A round plain button drawn in two layers, as a filled circle symbol in the hierarchical
// rendering: the circle in `color` at a lower opacity, the glyph on it in `color`. A `symbol`
// names the glyph (its pencil of "pencil.circle.fill", ...); without one it shows a minus bar.
// `gradientTo` paints the glyph from `color` to it, top-leading to bottom-trailing.
Item {
    id: root

    property string symbol
    property color color: SystemColors.purple
    property var gradientTo: undefined
    property real size: 20
    property string toolTip
    signal clicked()

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: SystemColors.withOpacity(root.color, 0.25)
    }

    SymbolIcon {
        anchors.centerIn: parent
        visible: root.symbol.length > 0
        name: root.symbol
        size: Math.round(root.size * 0.6)
        color: root.color
        gradient: root.gradientTo === undefined ? [] : [root.color, root.gradientTo]
    }

    Rectangle {
        anchors.centerIn: parent
        visible: root.symbol.length === 0
        width: Math.round(root.size * 0.5)
        height: Math.max(2, Math.round(root.size * 0.11))
        radius: height / 2
        color: root.color
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    ToolTip.visible: mouse.containsMouse && root.toolTip.length > 0
    ToolTip.text: root.toolTip
    ToolTip.delay: 600
}
