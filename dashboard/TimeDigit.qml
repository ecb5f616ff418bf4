import QtQuick
import Tarnello

// One character of the clock on its tile: a rounded tile in a faint indigo-to-purple gradient
// with a soft shadow, the character bold in an indigo-to-purple gradient from top to bottom
// over a light shadow line.
Item {
    id: root

    required property string digit
    required property real scaleFactor

    readonly property real s: scaleFactor

    implicitWidth: 32 * s
    implicitHeight: 48 * s

    Shadow {
        anchors.fill: tile
        target: tile
        look: Shadows.tile
        magnification: root.s
    }
    GradientRect {
        id: tile
        anchors.fill: parent
        radius: 10 * root.s
        colors: [SystemColors.withOpacity(SystemColors.indigo, 0.2), SystemColors.withOpacity(SystemColors.purple, 0.1)]
    }

    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.s
        text: root.digit
        textFormat: Text.PlainText
        font.family: TextStyles.roundedFamily
        font.pixelSize: 28 * root.s
        font.bold: true
        color: Qt.rgba(1, 1, 1, 0.3)
        // Only the light edge under the gradient digit, not a text of its own.
        readonly property bool decorative: true
    }
    GradientText {
        objectName: "digitText"
        anchors.centerIn: parent
        text: root.digit
        font.pixelSize: 28 * root.s
        font.bold: true
        colors: [SystemColors.indigo, SystemColors.purple]
        unitStart: Qt.point(0, 0)
        unitEnd: Qt.point(0, 1)
    }
}
