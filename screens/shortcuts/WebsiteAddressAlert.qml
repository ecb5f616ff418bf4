import QtQuick
import QtQuick.Layouts
import Tarnello

// Why a save was refused for its web address, in the warning look of the conflict section: the
// address would never open (another scheme than the web's, or no host), so it is not stored.
Item {
    id: root

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "exclamationmark.triangle.fill"
            size: 22
            color: ThemeColors.warning
        }

        Text {
            objectName: "websiteUrlAlertText"
            Layout.fillWidth: true
            text: LanguageManager.text("website.url.invalid", LanguageManager.revision)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.body
            font.bold: true
            color: SystemColors.readable(ThemeColors.warning, SystemColors.windowBackground)
        }
    }
}
