import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The tip card of the dashboard row: a fixed header and one tip, its emoji and title in the
// category's colour, its text (scrolling inside at most 180 points), an optional detail and the
// category capsule. Every size is multiplied by `scaleFactor`; the card is 300 of them high.
Item {
    id: root

    // The tip as TipsViewModel.currentTip gives it.
    required property var tip
    required property real scaleFactor

    readonly property real s: scaleFactor
    readonly property color categoryColor: DashboardColors.color(tip.colorName, SystemColors.revision)
    readonly property bool hasDetail: tip.detail !== undefined
    // What the fixed-size content needs across: the header, and the capsule inside the panel.
    readonly property real minimumWidth: 28 * s + Math.max(header.implicitWidth, capsule.implicitWidth + 24 * s, 160 * s)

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
        spacing: 10 * root.s

        DashboardCardHeader {
            id: header
            Layout.fillWidth: true
            scaleFactor: root.s
            title: LanguageManager.text("module.tips", LanguageManager.revision)
            icon: "sparkles"
            iconColors: [SystemColors.yellow, SystemColors.orange]
            dividerColors: [SystemColors.withOpacity(SystemColors.yellow, 0.5), SystemColors.withOpacity(SystemColors.orange, 0.3)]
        }

        Item {
            id: panel
            objectName: "tipPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // A new tip comes in with the spring it was picked under (response 0.5, damping
            // 1.0): the panel fades it in.
            Connections {
                target: root
                function onTipChanged() {
                    tipArrival.restart()
                }
            }
            NumberAnimation {
                id: tipArrival
                target: panel
                property: "opacity"
                from: 0.3
                to: 1
                duration: Curves.smoothDuration
                easing.type: Easing.OutCubic
            }

            Rectangle {
                anchors.fill: parent
                radius: 16 * root.s
                color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.04)
            }
            GradientStroke {
                anchors.fill: parent
                radius: 16 * root.s
                lineWidth: root.s
                colors: [SystemColors.withOpacity(root.categoryColor, 0.3), SystemColors.withOpacity(root.categoryColor, 0.1)]
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12 * root.s
                spacing: 10 * root.s

                Row {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8 * root.s
                    spacing: 10 * root.s

                    EmojiText {
                        id: emojiText
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.tip.emoji
                        pixelSize: 20 * root.s
                    }
                    Text {
                        objectName: "tipTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - emojiText.width - parent.spacing
                        text: root.tip.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: TextStyles.roundedFamily
                        font.pixelSize: 17 * root.s
                        font.weight: Font.DemiBold
                        color: SystemColors.readable(root.categoryColor, SystemColors.withOpacity(SystemColors.secondaryLabel, 0.07))
                    }
                }

                // The text scrolls inside its area; the title and the capsule stay in place.
                Flickable {
                    id: textArea
                    objectName: "tipTextArea"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumHeight: 180 * root.s
                    clip: true
                    contentWidth: width
                    contentHeight: textColumn.implicitHeight + 8 * root.s
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: textArea.contentHeight > textArea.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

                    Column {
                        id: textColumn
                        y: 4 * root.s
                        width: textArea.width - 8 * root.s
                        spacing: 10 * root.s

                        Text {
                            objectName: "tipContent"
                            width: parent.width
                            text: root.tip.content
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: 15 * root.s
                            lineHeightMode: Text.FixedHeight
                            lineHeight: fontMetrics.height + 5 * root.s
                            color: SystemColors.label

                            FontMetrics {
                                id: fontMetrics
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: 15 * root.s
                            }
                        }
                        Text {
                            objectName: "tipDetail"
                            visible: root.hasDetail
                            width: parent.width
                            topPadding: 4 * root.s
                            text: root.hasDetail ? root.tip.detail : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: 13 * root.s
                            lineHeightMode: Text.FixedHeight
                            lineHeight: detailMetrics.height + 4 * root.s
                            color: SystemColors.secondaryLabel

                            FontMetrics {
                                id: detailMetrics
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: 13 * root.s
                            }
                        }
                    }
                }

                Item {
                    id: capsule
                    objectName: "tipCategory"
                    Layout.topMargin: 4 * root.s
                    implicitWidth: capsuleRow.implicitWidth + 20 * root.s
                    implicitHeight: capsuleRow.implicitHeight + 10 * root.s

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: SystemColors.withOpacity(root.categoryColor, 0.1)
                    }
                    Row {
                        id: capsuleRow
                        anchors.centerIn: parent
                        spacing: 6 * root.s

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: root.tip.icon
                            size: 12 * root.s
                            color: root.categoryColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.tip.categoryName
                            textFormat: Text.PlainText
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: 12 * root.s
                            color: SystemColors.readable(root.categoryColor, SystemColors.withOpacity(root.categoryColor, 0.1))
                        }
                    }
                }
            }
        }
    }
}
