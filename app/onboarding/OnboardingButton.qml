import QtQuick
import Tarnello

// A plain button of the introduction: only its label is drawn (the text with an optional symbol
// at 14 before it, or after it with `symbolAfterText`), padded 16 at the sides and 8 above and
// below, on a capsule that is filled, outlined or nothing at all. A filled capsule casts a soft
// shadow in `shadowColor`. While `shown` is false it fades out and takes no clicks.
Item {
    id: root

    property bool shown: true
    property string text
    property bool bold: false
    property string symbol
    property bool symbolAfterText: false
    property real spacing: 4
    property color foreground: "white"
    property color fill: "transparent"
    property color stroke: "transparent"
    property color shadowColor: "transparent"
    signal clicked()

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 16
    enabled: shown
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        DefaultFade {}
    }

    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: root.clicked()

    Item {
        anchors.fill: parent
        opacity: mouse.pressed ? 0.75 : 1.0

        Shadow {
            anchors.fill: capsule
            target: capsule
            visible: root.fill.a > 0 && root.shadowColor.a > 0
            look: Shadows.button
            color: root.shadowColor
        }

        Rectangle {
            id: capsule
            anchors.fill: parent
            radius: height / 2
            // A filled button takes the shade of its colour that its text stands out on.
            color: root.fill.a > 0.99 ? SystemColors.readable(root.fill, root.foreground) : root.fill
            border.width: root.stroke.a > 0 ? 1 : 0
            border.color: root.stroke
        }

        Row {
            id: label
            anchors.centerIn: parent
            spacing: root.spacing

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol.length > 0 && !root.symbolAfterText
                name: root.symbol
                size: 14
                color: root.foreground
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.body
                font.bold: root.bold
                color: root.foreground
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol.length > 0 && root.symbolAfterText
                name: root.symbol
                size: 14
                color: root.foreground
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
