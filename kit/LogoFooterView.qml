import QtQuick
import QtQuick.Layouts
import Tarnello

// The footer of the main window: a thin rule, the keyboard symbol, the slogan and the closing
// line, both texts in the interface language.
Item {
    id: root

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 12
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            implicitHeight: 1
            color: SystemColors.withOpacity(SystemColors.gray, 0.2)
        }

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "keyboard.macwindow"
            size: 28
            gradient: [SystemColors.blue, SystemColors.purple]
        }

        Text {
            Layout.fillWidth: true
            text: LanguageManager.text("logo.slogan", LanguageManager.revision)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.subheadline
            color: SystemColors.readable(ThemeColors.accentText, ThemeColors.windowBackground)
        }

        Text {
            Layout.fillWidth: true
            text: LanguageManager.text("logo.copyright", LanguageManager.revision)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.caption2
            color: SystemColors.readable(ThemeColors.withOpacity(ThemeColors.accentText, 0.7), ThemeColors.windowBackground)
        }
    }
}
