import QtQuick
import Tarnello

// A key of the statistics list: its symbol (or name) on a pill, both coloured by the key's name
// from the theme's palette. The pill's tint lies on the theme's own card colour: the theme's key
// colours are made for it, and the row under the pill follows the desktop's appearance instead,
// where a dark theme's light text would vanish on a light desktop.
Rectangle {
    id: root

    property string keyName
    property string symbol

    implicitWidth: label.implicitWidth + 2 * ThemeMetrics.spacingS
    implicitHeight: label.implicitHeight + 2 * ThemeMetrics.spacingXXS
    radius: Math.min(16, height / 2)
    color: ThemeColors.cardBackground

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: ThemeColors.keyBackground(root.keyName, ThemeColors.revision)
    }

    Text {
        id: label
        objectName: "keyChipText"
        anchors.centerIn: parent
        text: root.symbol
        textFormat: Text.PlainText
        font.family: TextStyles.family
        font.pixelSize: TextStyles.subheadline
        font.weight: Font.Medium
        color: ThemeColors.readable(ThemeColors.keyColor(root.keyName, ThemeColors.revision),
            Qt.tint(ThemeColors.cardBackground, ThemeColors.keyBackground(root.keyName, ThemeColors.revision)))
    }
}
