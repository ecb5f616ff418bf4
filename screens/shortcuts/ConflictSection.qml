import QtQuick
import QtQuick.Layouts
import Tarnello

// The result of a refused save in the key recording card: a warning sign, the conflict's title,
// a line naming what the combination is taken by, and a suggestion. The other shortcut's
// application, address or action is shown as plain text on one line, cut short at the end.
Item {
    id: root

    required property ShortcutViewModel viewModel
    readonly property string detail: KeyRecordingTexts.conflictDetail(viewModel.conflictType,
        viewModel.conflictingShortcut, LanguageManager.revision)

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24 + 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.topMargin: 20
        spacing: 12

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "exclamationmark.triangle.fill"
            size: 22
            color: ThemeColors.warning
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "conflictTitle"
                Layout.fillWidth: true
                text: LanguageManager.text("shortcut.conflict.title", LanguageManager.revision)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.body
                font.bold: true
                color: SystemColors.readable(ThemeColors.warning, SystemColors.windowBackground)
            }

            Text {
                objectName: "conflictDetail"
                Layout.fillWidth: true
                visible: root.detail.length > 0
                text: root.detail
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.subheadline
                color: SystemColors.readable(ThemeColors.textSecondary, SystemColors.windowBackground)
            }

            Text {
                objectName: "conflictSuggestion"
                Layout.fillWidth: true
                Layout.topMargin: 2
                text: LanguageManager.text("shortcut.conflict.suggestion", LanguageManager.revision)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.caption
                color: SystemColors.readable(ThemeColors.accent, SystemColors.windowBackground)
            }
        }
    }
}
