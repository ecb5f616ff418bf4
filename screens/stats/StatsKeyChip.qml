import QtQuick
import Tarnello

// A key of the statistics list: its symbol (or name) on a pill, both coloured by the key's name.
Rectangle {
    id: root

    property string keyName
    property string symbol

    implicitWidth: label.implicitWidth + 2 * ThemeMetrics.spacingS
    implicitHeight: label.implicitHeight + 2 * ThemeMetrics.spacingXXS
    radius: Math.min(16, height / 2)
    color: ThemeColors.keyBackground(keyName, ThemeColors.revision)

    Text {
        id: label
        objectName: "keyChipText"
        anchors.centerIn: parent
        text: root.symbol
        textFormat: Text.PlainText
        font.family: TextStyles.family
        font.pixelSize: 11
        font.weight: Font.Medium
        color: ThemeColors.keyColor(root.keyName, ThemeColors.revision)
    }
}
