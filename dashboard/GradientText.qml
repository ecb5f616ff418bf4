import QtQuick
import Qt5Compat.GraphicalEffects
import Tarnello

// A single-line text painted with a linear gradient over `colors`, from `start` to `end` given
// as unit points of the text's box (top-leading to bottom-trailing unless said otherwise).
// Lines are 1.2 times the font size high, the desktop font's own line height the card sizes
// were made for (Noto Sans would take 1.36, and the cards would not hold their content).
Item {
    id: root

    property alias text: label.text
    property alias font: label.font
    property var colors: []
    property point start: Qt.point(0, 0)
    property point end: Qt.point(1, 1)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.fill: parent
        textFormat: Text.PlainText
        font.family: TextStyles.roundedFamily
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(font.pixelSize * 1.2)
        visible: false
    }

    LinearGradient {
        anchors.fill: parent
        source: label
        start: Qt.point(root.start.x * width, root.start.y * height)
        end: Qt.point(root.end.x * width, root.end.y * height)
        gradient: KitGradient { colors: root.colors }
    }
}
