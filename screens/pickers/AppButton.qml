import QtQuick
import Tarnello

// A recommended application of the application picker: its symbol on a tile tinted with its
// colour, and its name under it, in a 70 × 80 frame. Under the pointer the tile's shadow
// deepens and the button grows a little, with a spring. It has no chosen look.
Item {
    id: root

    property string name
    property string icon
    property color color: SystemColors.blue
    property bool isHovering: false
    readonly property bool dark: SystemColors.isDark
    signal action()

    width: 70
    height: 80
    scale: root.isHovering ? 1.05 : 1.0
    Behavior on scale {
        Spring {}
    }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Item {
            id: tile
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48

            Shadow {
                anchors.fill: fill
                target: fill
                look: root.isHovering ? Shadows.hover : Shadows.tile
                color: SystemColors.withOpacity(root.color, root.isHovering ? 0.3 : 0.1)
            }
            GradientRect {
                id: fill
                anchors.fill: parent
                radius: 12
                colors: root.dark
                    ? [SystemColors.withOpacity(root.color, 0.3), SystemColors.withOpacity(root.color, 0.2)]
                    : [SystemColors.withOpacity(root.color, 0.15), SystemColors.withOpacity(root.color, 0.1)]
            }
            GradientStroke {
                anchors.fill: parent
                radius: 12
                lineWidth: 1
                colors: [Qt.rgba(1, 1, 1, root.dark ? 0.2 : 0.5), Qt.rgba(1, 1, 1, 0.1)]
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 28
                gradient: [root.color, SystemColors.withOpacity(root.color, 0.8)]
            }
        }

        Text {
            objectName: "appName"
            width: root.width
            text: root.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.caption2
            color: root.dark ? "white" : SystemColors.label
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
