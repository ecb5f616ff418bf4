import QtQuick
import QtQuick.Layouts
import Tarnello

// The clock and date card of the dashboard row: the time as three pairs of digit tiles, the day
// of the month in a round badge, the month and weekday, the lunar date and its festival, and
// chips for the season, the time of day and the nearest fixed holiday. A new `currentTime`
// changes the digits; the other texts change with their own inputs (TimeCardModel). Every size
// is multiplied by `scaleFactor`; the card is 300 of them high.
Item {
    id: root

    required property date currentTime
    required property real scaleFactor

    readonly property real s: scaleFactor
    readonly property TimeCardModel model: TimeCardModel {
        currentTime: root.currentTime
    }
    // The tiles cannot shrink: the card is at least as wide as the clock block and the date
    // panel's content need.
    readonly property real minimumWidth: 28 * s + Math.max(header.implicitWidth, 28 * s + Math.max(clockBlock.implicitWidth, datePanel.implicitWidth))
    // Everything the card shows is of fixed size: its least width shows it all.
    readonly property real wantedWidth: minimumWidth
    readonly property var purpleToBlue: [SystemColors.purple, SystemColors.blue]
    // A festival line and a holiday chip together need a little more than 300 points: the clock
    // block's padding above and below gives way first (from 12 down to 4), so nothing spills
    // out of the card.
    readonly property real naturalHeight: (28 + 40 + 8 + 28 + 48 + 24 + 10) * s + datePanel.implicitHeight
    readonly property real clockPadding: Math.max(4 * s, 12 * s - Math.max(0, naturalHeight - height) / 2)

    implicitWidth: minimumWidth
    implicitHeight: 300 * s

    Rectangle {
        anchors.fill: parent
        radius: 18 * root.s
        color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.03)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14 * root.s
        spacing: 8 * root.s

        DashboardCardHeader {
            id: header
            objectName: "clockHeader"
            Layout.fillWidth: true
            scaleFactor: root.s
            horizontalPadding: 14 * root.s
            title: LanguageManager.text("module.time", LanguageManager.revision)
            icon: "clock"
            iconColors: [SystemColors.indigo, SystemColors.purple]
            dividerColors: [SystemColors.withOpacity(SystemColors.indigo, 0.5), SystemColors.withOpacity(SystemColors.purple, 0.3)]
        }

        Item {
            objectName: "bodyPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                anchors.fill: parent
                radius: 20 * root.s
                color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.04)
            }
            GradientStroke {
                anchors.fill: parent
                radius: 20 * root.s
                lineWidth: root.s
                colors: [SystemColors.withOpacity(SystemColors.indigo, 0.3), SystemColors.withOpacity(SystemColors.purple, 0.1)]
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 14 * root.s
                spacing: 10 * root.s

                Item {
                    id: clockBlock
                    objectName: "clockBlock"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: digits.implicitWidth + 32 * root.s
                    implicitHeight: digits.implicitHeight + 2 * root.clockPadding

                    Rectangle {
                        anchors.fill: parent
                        radius: 16 * root.s
                        color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.04)
                    }
                    GradientStroke {
                        anchors.fill: parent
                        radius: 16 * root.s
                        lineWidth: root.s
                        colors: [SystemColors.withOpacity(SystemColors.indigo, 0.3), SystemColors.withOpacity(SystemColors.purple, 0.1)]
                    }
                    Row {
                        id: digits
                        anchors.centerIn: parent
                        spacing: 2 * root.s

                        TimeDigitGroup { objectName: "hours"; time: root.model.hours; scaleFactor: root.s }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: ":"
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: 28 * root.s
                            font.weight: Font.Medium
                            color: SystemColors.readable(SystemColors.withOpacity(SystemColors.indigo, 0.6), SystemColors.withOpacity(SystemColors.indigo, 0.3))
                        }
                        TimeDigitGroup { objectName: "minutes"; time: root.model.minutes; scaleFactor: root.s }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: ":"
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: 28 * root.s
                            font.weight: Font.Medium
                            color: SystemColors.readable(SystemColors.withOpacity(SystemColors.indigo, 0.6), SystemColors.withOpacity(SystemColors.indigo, 0.3))
                        }
                        TimeDigitGroup { objectName: "seconds"; time: root.model.seconds; scaleFactor: root.s }
                    }
                }

                Item {
                    id: datePanel
                    objectName: "datePanel"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: implicitHeight
                    implicitWidth: dateColumn.implicitWidth + 28 * root.s
                    implicitHeight: dateColumn.implicitHeight + 20 * root.s

                    Rectangle {
                        anchors.fill: parent
                        radius: 14 * root.s
                        color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.04)
                    }

                    ColumnLayout {
                        id: dateColumn
                        anchors.fill: parent
                        anchors.leftMargin: 14 * root.s
                        anchors.rightMargin: 14 * root.s
                        anchors.topMargin: 10 * root.s
                        anchors.bottomMargin: 10 * root.s
                        spacing: 10 * root.s

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8 * root.s

                            ColumnLayout {
                                spacing: 4 * root.s
                                Row {
                                    spacing: 8 * root.s
                                    GradientText {
                                        objectName: "monthText"
                                        text: root.model.monthText
                                        font.pixelSize: 14 * root.s
                                        font.weight: Font.DemiBold
                                        colors: root.purpleToBlue
                                    }
                                    GradientText {
                                        objectName: "weekdayText"
                                        text: root.model.weekdayText
                                        font.pixelSize: 14 * root.s
                                        font.weight: Font.Medium
                                        colors: root.purpleToBlue
                                    }
                                }
                                Column {
                                    spacing: 3 * root.s
                                    Text {
                                        objectName: "lunarText"
                                        text: root.model.lunarText
                                        textFormat: Text.PlainText
                                        font.family: TextStyles.roundedFamily
                                        font.pixelSize: TextStyles.callout * root.s
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: Math.ceil(font.pixelSize * 1.2)
                                        color: SystemColors.secondaryLabel
                                    }
                                    GradientText {
                                        objectName: "festivalText"
                                        visible: root.model.festivalText.length > 0
                                        text: root.model.festivalText
                                        font.pixelSize: TextStyles.callout * root.s
                                        font.weight: Font.Medium
                                        colors: [SystemColors.red, SystemColors.orange]
                                        unitStart: Qt.point(0, 0)
                                        unitEnd: Qt.point(1, 0)
                                    }
                                }
                            }
                            Item { Layout.fillWidth: true }
                            Item {
                                implicitWidth: 50 * root.s
                                implicitHeight: 50 * root.s
                                GradientRect {
                                    anchors.fill: parent
                                    radius: width / 2
                                    colors: [SystemColors.withOpacity(SystemColors.purple, 0.15), SystemColors.withOpacity(SystemColors.blue, 0.08)]
                                }
                                GradientText {
                                    objectName: "dayBadge"
                                    anchors.centerIn: parent
                                    text: root.model.dayText
                                    font.pixelSize: 28 * root.s
                                    font.bold: true
                                    colors: root.purpleToBlue
                                }
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6 * root.s

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8 * root.s
                                DashboardChip {
                                    objectName: "seasonChip"
                                    scaleFactor: root.s
                                    icon: root.model.seasonIcon
                                    text: root.model.seasonName
                                    colors: [SystemColors.withOpacity(SystemColors.purple, 0.8), SystemColors.withOpacity(SystemColors.blue, 0.8)]
                                    fill: SystemColors.withOpacity(SystemColors.purple, 0.1)
                                }
                                Item { Layout.fillWidth: true }
                                DashboardChip {
                                    objectName: "dayPeriodChip"
                                    scaleFactor: root.s
                                    icon: root.model.dayPeriodIcon
                                    text: root.model.dayPeriodName
                                    colors: [SystemColors.withOpacity(SystemColors.purple, 0.8), SystemColors.withOpacity(SystemColors.blue, 0.8)]
                                    fill: SystemColors.withOpacity(SystemColors.blue, 0.1)
                                }
                            }
                            DashboardChip {
                                objectName: "holidayChip"
                                Layout.alignment: Qt.AlignHCenter
                                visible: root.model.hasHoliday
                                scaleFactor: root.s
                                icon: root.model.holidayIcon
                                text: root.model.holidayText
                                colors: [SystemColors.orange, SystemColors.red]
                                start: Qt.point(0, 0)
                                end: Qt.point(1, 0)
                                fill: SystemColors.withOpacity(SystemColors.orange, 0.1)
                            }
                        }
                    }
                }
            }
        }
    }
}
