import QtQuick
import Tarnello

// The header of a dashboard card: its symbol in a diagonal gradient and its name at the leading
// edge, anything else at the trailing edge, and under it a divider in a fading gradient, moved
// 4 points down. Sizes grow with `scaleFactor`.
Item {
    id: root

    required property real scaleFactor
    required property string title
    required property string icon
    // The symbol's gradient, top-leading to bottom-trailing.
    required property var iconColors
    // The divider's gradient, leading to trailing.
    required property var dividerColors
    property real horizontalPadding: 0
    default property alias trailing: trailingRow.data

    readonly property real s: scaleFactor

    implicitWidth: label.implicitWidth + trailingRow.implicitWidth + 8 * s + 2 * horizontalPadding
    implicitHeight: (14 + 20 + 6) * s

    Row {
        id: label
        x: root.horizontalPadding
        y: 14 * root.s
        height: 20 * root.s
        spacing: 6 * root.s

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 14 * root.s
            gradient: root.iconColors
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.title3 * root.s
            font.weight: Font.DemiBold
            color: SystemColors.label
        }
    }

    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: root.horizontalPadding
        anchors.verticalCenter: label.verticalCenter
    }

    GradientRect {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -4 * root.s
        height: Math.max(1, root.s)
        colors: root.dividerColors
        start: Qt.point(0, 0)
        end: Qt.point(width, 0)
    }
}
