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

    implicitHeight: isBlank ? 18 * s : (hasMarker ? 21 * s : 18 * s)

    // The day in an 18-point box at the top, the marker in the 3 points under it.
    Rectangle {
        objectName: "dayCircle"
        x: (root.width - width) / 2
        y: root.s
        width: 16 * root.s
        height: 16 * root.s
        radius: width / 2
        visible: !root.isBlank && (root.isSelected || root.isToday)
        // A shade of the day's colour that its number stands out on.
        color: SystemColors.readable(root.isSelected ? SystemColors.blue : SystemColors.orange, SystemColors.label)
        scale: root.isSelected || root.isToday ? 1 : 0.6
        Behavior on scale { Spring { response: 0.3; damping: 0.7 } }
    }
    Text {
        x: (root.width - width) / 2
        y: (18 * root.s - height) / 2
        visible: !root.isBlank
        text: root.dayNumber
        textFormat: Text.PlainText
        font.family: TextStyles.roundedFamily
        font.pixelSize: 9 * root.s
        color: SystemColors.label
    }
    Rectangle {
        objectName: "dayMarker"
        x: (root.width - width) / 2
        y: 19 * root.s
        width: 2 * root.s
        height: 2 * root.s
        radius: width / 2
        visible: !root.isBlank && root.hasMarker
        color: DashboardColors.color(root.markerColor, SystemColors.revision)
    }

    MouseArea {
        anchors.fill: parent
        enabled: !root.isBlank
        onClicked: root.tapped(root.date)
    }
}
