import QtQuick
import Tarnello

// A category chip of the application picker: its title in purple on a light purple tint while
// it is the chosen one, else in the secondary colour; grows a little under the pointer.
Rectangle {
    id: root

    required property string title
    property bool isSelected: false
    property bool isHovering: false
    signal action()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: 6
    color: root.isSelected ? SystemColors.withOpacity(SystemColors.purple, 0.1) : "transparent"
    // A tap changes the chosen chip inside the default animation.
    Behavior on color {
        ColorAnimation { duration: 350; easing.type: Easing.InOutQuad }
    }
    scale: root.isHovering ? 1.02 : 1.0
    Behavior on scale {
        EaseInOut {}
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.caption
        font.weight: root.isSelected ? Font.Medium : Font.Normal
        color: SystemColors.readable(root.isSelected ? SystemColors.purple : SystemColors.secondaryLabel, root.color.a > 0 ? root.color : SystemColors.windowBackground)
        Behavior on color {
            ColorAnimation { duration: 350; easing.type: Easing.InOutQuad }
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
