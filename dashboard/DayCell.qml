import QtQuick
import Tarnello

// One cell of the month grid: the day's number over a blue circle when selected, an orange one
// when it is today, and a small marker under it on a fixed holiday (its tint) or a lunar
// festival (red). A blank cell is empty and 18 points high.
Item {
    id: root

    required property bool isBlank
    required property var date
    required property string dayNumber
    required property bool isSelected
    required property bool isToday
    required property bool hasMarker
    required property string markerColor
    required property real scaleFactor

    readonly property real s: scaleFactor

    signal tapped(date date)

    implicitHeight: isBlank ? 18 * s : column.implicitHeight

    Column {
        id: column
        visible: !root.isBlank
        anchors.horizontalCenter: parent.horizontalCenter

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 18 * root.s
            height: 18 * root.s

            Rectangle {
                objectName: "dayCircle"
                anchors.centerIn: parent
                width: 16 * root.s
                height: 16 * root.s
                radius: width / 2
                visible: root.isSelected || root.isToday
                color: root.isSelected ? SystemColors.blue : SystemColors.orange
                scale: root.isSelected || root.isToday ? 1 : 0.6
                Behavior on scale { Spring { response: 0.3; damping: 0.7 } }
            }
            Text {
                anchors.centerIn: parent
                text: root.dayNumber
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: 9 * root.s
                color: SystemColors.label
            }
        }
        Item {
            visible: root.hasMarker
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2 * root.s
            height: 3 * root.s
            Rectangle {
                objectName: "dayMarker"
                anchors.bottom: parent.bottom
                width: 2 * root.s
                height: 2 * root.s
                radius: width / 2
                color: DashboardColors.color(root.markerColor, SystemColors.revision)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !root.isBlank
        onClicked: root.tapped(root.date)
    }
}
