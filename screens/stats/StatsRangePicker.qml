import QtQuick
import Tarnello

// A segmented picker of the three ranges, 300 wide: 7, 14 and 30 days. The segment of
// `selectedRange` is raised; a range that is none of them raises none.
Rectangle {
    id: root

    property var selectedRange
    signal picked(int days)

    readonly property var segments: [
        { days: 7, key: "stats.last_7_days" },
        { days: 14, key: "stats.last_14_days" },
        { days: 30, key: "stats.last_30_days" }
    ]

    implicitWidth: 300
    implicitHeight: 24
    radius: Math.min(16, height / 2)
    color: SystemColors.withOpacity(SystemColors.gray, SystemColors.isDark ? 0.3 : 0.15)
    clip: true

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: root.segments

            Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: root.selectedRange === modelData.days

                objectName: "statsRange-" + modelData.days
                width: (root.width - 4) / root.segments.length
                height: parent.height
                radius: height / 2
                color: selected ? SystemColors.controlBackground : "transparent"
                border.width: selected ? 0.5 : 0
                border.color: SystemColors.withOpacity(SystemColors.label, 0.12)

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: LanguageManager.text(segment.modelData.key, LanguageManager.revision)
                    textFormat: Text.PlainText
                    font.family: TextStyles.family
                    font.pixelSize: TextStyles.callout
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    color: SystemColors.label
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    elide: Text.ElideRight
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.picked(segment.modelData.days)
                }
            }
        }
    }
}
