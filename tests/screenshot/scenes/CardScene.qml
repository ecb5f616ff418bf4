import QtQuick
import QtQuick.Layouts
import Tarnello

// A card holding a title and a line of text, as the main window's sections use it.
Item {
    id: root

    property var sceneState: ({})

    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 12

        Text {
            Layout.topMargin: 16
            Layout.leftMargin: 16
            text: LanguageManager.text("bluetooth.state.connected", LanguageManager.revision)
            font.pixelSize: TextStyles.title3
            font.bold: true
            color: SystemColors.label
        }
        Text {
            Layout.leftMargin: 16
            Layout.bottomMargin: 16
            text: LanguageManager.text("logo.slogan", LanguageManager.revision)
            font.pixelSize: TextStyles.body
            color: SystemColors.secondaryLabel
        }
    }
}
