pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarnello

// One month: chevrons to the month before and after, the banner of the selected day's fixed
// holiday with its lunar date, the weekday headers (Sunday first), the grid of days and the
// month's holiday chips. A tap on a day selects it.
Item {
    id: root

    required property CalendarViewModel model
    required property real scaleFactor

    readonly property real s: scaleFactor
    // Seven columns of day circles side by side, and the padding around them.
    readonly property real minimumWidth: 7 * 18 * s + 6 * s + 8 * s
    // What the selected day's holiday banner needs to show its name whole.
    // From its parts' own widths, which follow a text at once (a layout's follows a frame
    // later), each rounded up as the layout rounds what it hands out.
    readonly property real wantedWidth: Math.max(minimumWidth, banner.visible
        ? Math.ceil(bannerIcon.width) + Math.ceil(bannerName.implicitWidth) + Math.ceil(bannerLunar.implicitWidth) + 8 * s + 6 * s + 8 * s + 2
        : 0)
    readonly property real naturalHeight: column.implicitHeight + 8 * s

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 4 * root.s
        spacing: 3 * root.s

        RowLayout {
            Layout.fillWidth: true
            spacing: 6 * root.s
            Item { Layout.fillWidth: true }
            Repeater {
                model: [{ symbol: "chevron.left", months: -1, name: "previousMonth" }, { symbol: "chevron.right", months: 1, name: "nextMonth" }]
                delegate: Item {
                    id: chevron
                    required property var modelData
                    objectName: modelData.name
                    implicitWidth: 17 * root.s
                    implicitHeight: 17 * root.s
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: SystemColors.withOpacity(SystemColors.blue, 0.1)
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: chevron.modelData.symbol
                        size: 11 * root.s
                        color: SystemColors.blue
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.model.changeMonth(chevron.modelData.months)
                    }
                }
            }
        }

        Item {
            id: banner
            objectName: "holidayBanner"
            Layout.fillWidth: true
            visible: root.model.hasBanner
            implicitHeight: bannerRow.implicitHeight + 4 * root.s
            readonly property color tint: DashboardColors.color(root.model.bannerColorName, SystemColors.revision)

            Rectangle {
                anchors.fill: parent
                radius: 3 * root.s
                color: SystemColors.withOpacity(parent.tint, 0.1)
            }
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.leftMargin: 3 * root.s
                anchors.rightMargin: 3 * root.s
                spacing: 4 * root.s
                SymbolIcon {
                    id: bannerIcon
                    name: root.model.bannerIcon
                    size: 9 * root.s
                    color: banner.tint
                }
                Text {
                    id: bannerName
                    Layout.fillWidth: true
                    text: root.model.bannerName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: 8 * root.s
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(font.pixelSize * 1.2)
                    color: SystemColors.readable(banner.tint, SystemColors.withOpacity(banner.tint, 0.1))
                }
                Text {
                    id: bannerLunar
                    text: root.model.bannerLunarText
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: 8 * root.s
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(font.pixelSize * 1.2)
                    color: SystemColors.secondaryLabel
                }
            }
        }

        Row {
            id: headers
            Layout.fillWidth: true
            Layout.topMargin: 2 * root.s
            Repeater {
                model: root.model.weekdaySymbols
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: headers.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: 8 * root.s
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(font.pixelSize * 1.2)
                    color: SystemColors.readable(index === 0 || index === 6 ? SystemColors.orange : SystemColors.secondaryLabel, SystemColors.windowBackground)
                }
            }
        }

        Grid {
            id: grid
            objectName: "monthGrid"

            // Another month comes in with the default animation: the grid fades it in.
            Connections {
                target: root.model
                function onMonthChanged() {
                    monthArrival.restart()
                }
            }
            NumberAnimation {
                id: monthArrival
                target: grid
                property: "opacity"
                from: 0.3
                to: 1
                duration: 350
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Curves.easeInOutBezier
            }
            Layout.fillWidth: true
            columns: 7
            columnSpacing: root.s
            rowSpacing: root.s
            readonly property real cellWidth: (width - 6 * columnSpacing) / 7
            Repeater {
                model: root.model.days
                delegate: DayCell {
                    width: grid.cellWidth
                    scaleFactor: root.s
                    onTapped: date => root.model.selectDate(date)
                }
            }
        }

        Item { Layout.fillHeight: true }

        Flickable {
            objectName: "holidayChips"
            Layout.fillWidth: true
            Layout.topMargin: 4 * root.s
            Layout.preferredHeight: 22 * root.s
            contentWidth: chips.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips
                height: parent.height
                leftPadding: 4 * root.s
                rightPadding: 4 * root.s
                spacing: 8 * root.s
                Repeater {
                    model: root.model.holidays
                    delegate: Item {
                        id: chip
                        required property var modelData
                        readonly property color tint: DashboardColors.color(modelData.colorName, SystemColors.revision)
                        y: (chips.height - height) / 2
                        implicitWidth: chipRow.implicitWidth + 12 * root.s
                        implicitHeight: chipRow.implicitHeight + 6 * root.s
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: SystemColors.withOpacity(chip.tint, 0.1)
                        }
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4 * root.s
                            Text {
                                text: chip.modelData.dayText
                                textFormat: Text.PlainText
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: 8 * root.s
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(font.pixelSize * 1.2)
                                color: SystemColors.readable(chip.tint, SystemColors.withOpacity(chip.tint, 0.1))
                            }
                            Text {
                                text: chip.modelData.name
                                textFormat: Text.PlainText
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: 8 * root.s
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(font.pixelSize * 1.2)
                                color: SystemColors.readable(chip.tint, SystemColors.withOpacity(chip.tint, 0.1))
                            }
                        }
                    }
                }
            }
        }
    }
}
