pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarnello

// One shortcut of the list sheet, as a card: its key chips side by side in a column at least
// 120 wide, an arrow, the action sentence on one line, and the edit and delete buttons, which
// come forward while the pointer is over the row. Made by the sheet's list, one per list row.
Card {
    id: root

    // The row's shortcut, by the list model's roles.
    required property string shortcutId
    required property var keys
    required property string actionType
    required property string path
    required property string url
    required property string systemActionType
    required property ShortcutViewModel viewModel

    property bool isHovering: false
    readonly property var purpleGradient: [SystemColors.purple, SystemColors.withOpacity(SystemColors.purple, 0.8)]

    HoverHandler {
        onHoveredChanged: root.isHovering = hovered
    }

    RowLayout {
        spacing: 16
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 12
        Layout.bottomMargin: 12

        KeyChipLine {
            objectName: "keyChips"
            keys: root.keys
            // At least 120 wide; narrower than its keys only when they leave the sentence too
            // little room, and then the keys that do not fit give way to an ellipsis.
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            Layout.maximumWidth: Math.max(120, implicitWidth)
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        }

        SymbolIcon {
            objectName: "arrow"
            name: "arrow.right"
            size: TextStyles.body + 2
            gradient: root.purpleGradient
            scale: root.isHovering ? 1.1 : 1.0
            Layout.alignment: Qt.AlignVCenter
            Behavior on scale { EaseInOut {} }
        }

        Text {
            objectName: "actionSentence"
            text: ShortcutPresentation.actionDescriptionOf(root.actionType, root.path, root.url,
                                                          root.systemActionType, LanguageManager.revision)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.body
            color: SystemColors.label
            Layout.fillWidth: true
            // The keys are shown whole first; many keys give way before the sentence does.
            Layout.preferredWidth: Math.min(implicitWidth, 100)
            Layout.minimumWidth: Math.min(implicitWidth, 100)
            Layout.alignment: Qt.AlignVCenter
        }

        Row {
            objectName: "buttons"
            spacing: 16
            opacity: root.isHovering ? 1.0 : 0.7
            Layout.minimumWidth: implicitWidth
            Layout.alignment: Qt.AlignVCenter
            Behavior on opacity { EaseInOut {} }

            CircleSymbolButton {
                objectName: "editButton"
                symbol: "pencil.circle.fill"
                color: SystemColors.purple
                gradientTo: SystemColors.withOpacity(SystemColors.purple, 0.8)
                size: 22
                toolTip: LanguageManager.text("shortcut.edit.tip", LanguageManager.revision)
                onClicked: root.viewModel.startEditing(root.shortcutId)
            }
            CircleSymbolButton {
                objectName: "deleteButton"
                color: SystemColors.red
                size: 22
                toolTip: LanguageManager.text("shortcut.delete.tip", LanguageManager.revision)
                onClicked: ShortcutDeletion.deleteShortcut(root.viewModel, root.shortcutId)
            }
        }
    }
}
