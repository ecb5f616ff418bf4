import QtQuick
import Tarnello

// The application picker's word on a file the chooser returned and the picker refused: which
// file, and why, in the interface language; on the rounded tint of the chosen-application row.
// Laid out by hand: the reason wraps, and a wrapping text inside a layout that takes its height
// from it never settles.
Rectangle {
    id: root

    required property string fileName
    required property string reason
    property real symbolScale: 1.2

    implicitHeight: Math.max(icon.size, lines.implicitHeight) + 24
    radius: 12
    color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)

    SymbolIcon {
        id: icon
        x: 16
        y: 12
        name: "exclamationmark.triangle.fill"
        size: Math.round(TextStyles.title3 * root.symbolScale)
        color: SystemColors.orange
    }
    Column {
        id: lines
        x: icon.x + icon.size + 8
        y: 12
        width: Math.max(0, root.width - x - 16)
        spacing: 2

        Text {
            objectName: "refusedApplicationTitle"
            width: parent.width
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
            width: parent.width
            text: root.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.subheadline
            color: SystemColors.secondaryLabel
        }
    }
}
