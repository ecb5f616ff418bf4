import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The chosen application of the application picker, by its file name, with a button that
// clears the choice; on the same rounded tint as the file-chooser button.
Rectangle {
    id: root

    required property string fileName
    property real symbolScale: 1.2
    signal clearRequested()

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        SymbolIcon {
            name: "app.fill"
            size: Math.round(TextStyles.title3 * root.symbolScale)
            gradient: [SystemColors.blue, SystemColors.withOpacity(SystemColors.blue, 0.8)]
        }
        Text {
            objectName: "chosenApplicationName"
            Layout.fillWidth: true
            text: LanguageManager.text("shortcut.selected_app") + ": " + root.fileName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.body
            color: SystemColors.label
        }
        Item {
            objectName: "clearApplicationButton"
            implicitWidth: clearIcon.size
            implicitHeight: clearIcon.size

            SymbolIcon {
                id: clearIcon
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: Math.round(22 * root.symbolScale)
                color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.6)
            }
            MouseArea {
                id: clearArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.clearRequested()
            }
            ToolTip.visible: clearArea.containsMouse
            ToolTip.delay: 600
            ToolTip.text: LanguageManager.text("action.clear")
        }
    }
}
