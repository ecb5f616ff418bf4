import QtQuick
import Tarnello

// A preset site of the website picker: its emoji and name, centred on a rounded tint whose
// edge takes the site's colour under the pointer, where the button also grows a little. It has
// no chosen look.
Rectangle {
    id: root

    required property string name
    required property string emoji
    required property string colorName
    property bool isHovering: false
    signal action()

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 12
    radius: 8
    color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)
    border.width: 1
    border.color: SystemColors.withOpacity(PickerColors.named(root.colorName, SystemColors.revision),
        root.isHovering ? 0.3 : 0)
    scale: root.isHovering ? 1.02 : 1.0
    Behavior on scale {
        EaseInOut {}
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        EmojiText {
            id: emojiText
            anchors.verticalCenter: parent.verticalCenter
            text: root.emoji
            pixelSize: 14
        }
        Text {
            objectName: "presetName"
            anchors.verticalCenter: parent.verticalCenter
            // Elided inside the button's padding when the cell is narrower than the name.
            width: Math.max(0, Math.min(implicitWidth, root.width - 16 - emojiText.width - row.spacing))
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.caption2
            color: SystemColors.label
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: root.isHovering = true
        onExited: root.isHovering = false
        onClicked: root.action()
    }
}
