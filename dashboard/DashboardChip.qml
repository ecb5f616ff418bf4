import QtQuick
import Tarnello

// A small capsule of the clock card: a symbol and a text, both painted with `colors` (a
// gradient between `start` and `end`, unit points), on a capsule of `fill`.
Item {
    id: root

    required property real scaleFactor
    required property string icon
    required property string text
    required property var colors
    required property color fill
    property point start: Qt.point(0, 0)
    property point end: Qt.point(1, 1)

    readonly property real s: scaleFactor

    implicitWidth: row.implicitWidth + 12 * s
    implicitHeight: row.implicitHeight + 6 * s

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.fill
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4 * root.s

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 11 * root.s
            gradient: root.colors
        }
        GradientText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: TextStyles.subheadline * root.s
            colors: root.colors
            unitStart: root.start
            unitEnd: root.end
        }
    }
}
