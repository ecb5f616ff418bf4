import QtQuick
import QtQuick.Layouts
import Tarnello

// The application picker's word on a file the chooser returned and the picker refused: which
// file, and why, in the interface language; on the rounded tint of the chosen-application row.
Rectangle {
    id: root

    required property string fileName
    required property string reason
    property real symbolScale: 1.2

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            name: "exclamationmark.triangle.fill"
            size: Math.round(TextStyles.title3 * root.symbolScale)
            color: SystemColors.orange
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "refusedApplicationTitle"
                Layout.fillWidth: true
                // The file's name comes from the user's disk: plain text, filled in, never a format.
                text: LanguageManager.format("app.refused", [root.fileName])
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.body
                color: SystemColors.label
            }
            Text {
                objectName: "refusedApplicationReason"
                Layout.fillWidth: true
                text: root.reason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.subheadline
                color: SystemColors.secondaryLabel
            }
        }
    }
}
