import QtQuick
import Tarnello

// A segmented picker of the three ranges, 300 wide: 7, 14 and 30 days. The segment of
// `selectedRange` is raised; a range that is none of them raises none.
Rectangle {
    id: root

    // The segment shown raised (7, 14 or 30); any other value raises none.
    property int selectedRange
    signal picked(int days)

    implicitWidth: 300
    implicitHeight: 24
    radius: Math.min(16, height / 2)
    color: SystemColors.withOpacity(SystemColors.gray, SystemColors.isDark ? 0.3 : 0.15)
    clip: true

    Row {
        id: segments
        anchors.fill: parent
        anchors.margins: 2

        readonly property real segmentWidth: width / 3

        StatsRangeSegment {
            width: segments.segmentWidth
            height: segments.height
            days: 7
            textKey: "stats.last_7_days"
            selected: root.selectedRange === days
            onPicked: root.picked(days)
        }
        StatsRangeSegment {
            width: segments.segmentWidth
            height: segments.height
            days: 14
            textKey: "stats.last_14_days"
            selected: root.selectedRange === days
            onPicked: root.picked(days)
        }
        StatsRangeSegment {
            width: segments.segmentWidth
            height: segments.height
            days: 30
            textKey: "stats.last_30_days"
            selected: root.selectedRange === days
            onPicked: root.picked(days)
        }
    }
}
