pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarnello

// One shortcut of the main window's list: its keys as chips joined by "+", an arrow, the action
// sentence and the edit and delete buttons, which come forward while the pointer is over the
// row. The host frames the row (insets, background, transitions) and makes one per list row:
//     delegate: ShortcutRow { viewModel: root.viewModel }
// Edit loads the shortcut into the view model's form (its editor belongs to the list sheet);
// delete removes it at once, without confirmation.
Item {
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

    implicitWidth: layout.implicitWidth + 24
    implicitHeight: layout.implicitHeight + 16

    HoverHandler {
        onHoveredChanged: root.isHovering = hovered
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 16

        Item {
            id: keyGroup
            objectName: "keyGroup"
            implicitWidth: keyRow.implicitWidth + 20
            implicitHeight: Math.max(keyRow.implicitHeight, 0) + 12
            // Narrower than its keys only when they leave the sentence too little room.
            Layout.fillWidth: true
            Layout.minimumWidth: Math.min(implicitWidth, 60)
            Layout.maximumWidth: implicitWidth
            Layout.alignment: Qt.AlignVCenter

            Shadow {
                anchors.fill: keyGroupBackground
                target: keyGroupBackground
                look: Shadows.chip
            }
            // As wide as the keys shown, when some of them give way.
            Rectangle {
                id: keyGroupBackground
                width: Math.min(parent.width, keyRow.shownWidth + 20)
                height: parent.height
                radius: 8
                color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)
            }

            KeyChipLine {
                id: keyRow
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                keys: root.keys
                joined: true
            }
        }

        SymbolIcon {
            objectName: "arrow"
            name: "arrow.right"
            size: TextStyles.caption + 2
            color: SystemColors.purple
            opacity: root.isHovering ? 1.0 : 0.7
            scale: root.isHovering ? 1.2 : 1.0
            Layout.alignment: Qt.AlignVCenter
            Behavior on opacity { Spring { damping: 0.825 } }
            Behavior on scale { Spring { damping: 0.825 } }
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
            spacing: 12
            opacity: root.isHovering ? 1.0 : 0.7
            Layout.minimumWidth: implicitWidth
            Layout.alignment: Qt.AlignVCenter
            Behavior on opacity { EaseInOut {} }

            CircleSymbolButton {
                objectName: "editButton"
                symbol: "pencil.circle.fill"
                color: SystemColors.purple
                size: 20
                toolTip: LanguageManager.text("shortcut.edit.tip", LanguageManager.revision)
                onClicked: root.viewModel.startEditing(root.shortcutId)
            }
            CircleSymbolButton {
                objectName: "deleteButton"
                color: SystemColors.red
                size: 20
                toolTip: LanguageManager.text("shortcut.delete.tip", LanguageManager.revision)
                onClicked: ShortcutDeletion.deleteShortcut(root.viewModel, root.shortcutId)
            }
        }
    }
}
