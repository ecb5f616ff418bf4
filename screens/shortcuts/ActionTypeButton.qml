import QtQuick
import QtQuick.Controls
import Tarnello

// One choice of a small grid of choices (the editor's kinds of action, the system actions): a
// symbol over a title of at most two lines, both in `color` while chosen and grey otherwise, on
// a faint rounded fill that is outlined in `color` while chosen. It grows by 2 % while the
// pointer is over it. A click anywhere on it runs `action`.
Item {
    id: root

    required property string icon
    required property string title
    required property color color
    required property bool isSelected
    property string helpText
    readonly property bool isHovering: mouseArea.containsMouse
    readonly property color tint: isSelected ? color : SystemColors.secondaryLabel

    signal action()

    implicitWidth: Math.max(80, titleText.implicitWidth + 16)
    implicitHeight: content.implicitHeight + 16
    scale: isHovering ? 1.02 : 1.0
    Behavior on scale { EaseInOut {} }

    Rectangle {
        objectName: "choiceBackground"
        anchors.fill: parent
        radius: 8
        color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)
        border.width: 1
        border.color: root.isSelected ? SystemColors.withOpacity(root.color, 0.3) : "transparent"
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 6

        SymbolIcon {
            objectName: "choiceIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            // The icon font's glyphs sit in a box a sixth larger than the other platform's symbols.
            size: 22
            color: root.tint
        }

        Text {
            id: titleText
            objectName: "choiceTitle"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.caption2
            color: SystemColors.readable(root.tint, SystemColors.windowBackground)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.action()
    }

    ToolTip.visible: isHovering && helpText.length > 0
    ToolTip.text: helpText
    ToolTip.delay: 600
}
