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
    // What the tip's title needs to show whole, beside its emoji inside the panel.
    // (Rounded up, as the layouts round the widths they hand out.)
    readonly property real wantedWidth: Math.max(minimumWidth, Math.ceil(28 * s + 24 * s + emojiText.width + 10 * s + tipTitle.implicitWidth) + 2)

    implicitWidth: minimumWidth
    implicitHeight: 300 * s

    // Where each line of the text ends, from the top of the scrolled content, then its end.
    function lineEnds(): list<real> {
        const ends = []
        for (let line = 1; line <= tipContent.lineCount; ++line)
            ends.push(textColumn.y + tipContent.y + line * tipContent.lineHeight)
        if (hasDetail) {
            const top = textColumn.y + tipDetail.y + tipDetail.topPadding
            for (let line = 1; line <= tipDetail.lineCount; ++line)
                ends.push(top + line * tipDetail.lineHeight)
        }
        ends.push(textArea.contentHeight)
        return ends
    }
    // The height of the lines that fit in `room`, from the top.
    function wholeLinesHeight(room: real): real {
        let height = 0
        for (const end of lineEnds()) {
            if (end <= room + 0.5)
                height = end
        }
        return height > 0 ? height : room
    }
    // Moves a scroll that came to rest between lines to the nearest line end at the bottom.
    function snapToLineEnd() {
        if (textArea.contentHeight <= textArea.height)
            return
        const bottom = textArea.contentY + textArea.height
        let best = -1
        for (const end of lineEnds()) {
            if (end >= textArea.height - 0.5 && end <= textArea.contentHeight + 0.5
                    && (best < 0 || Math.abs(end - bottom) < Math.abs(best - bottom)))
                best = end
        }
        if (best >= 0)
            textArea.contentY = Math.max(0, Math.min(best - textArea.height, textArea.contentHeight - textArea.height))
    }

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
                        id: tipTitle
                        objectName: "tipTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - emojiText.width - parent.spacing
                        text: root.tip.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        // A quote tip's fixed Chinese title keeps the Chinese face.
                        font.family: root.tip.titleLanguage !== undefined ? TextStyles.familyOf(root.tip.titleLanguage)
                                                                          : TextStyles.roundedFamily
                        font.pixelSize: TextStyles.title2 * root.s
                        font.weight: Font.DemiBold
                        color: SystemColors.readable(root.categoryColor, SystemColors.withOpacity(SystemColors.secondaryLabel, 0.07))
                    }
                }

                // The text scrolls inside its area; the title and the capsule stay in place. The
                // area shows whole lines: when the text does not fit, it is as tall as the lines
                // that fit in its slot, and a scroll comes to rest with a line's end at its bottom.
                Item {
                    id: textSlot
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumHeight: 180 * root.s

                    Flickable {
                        id: textArea
                        objectName: "tipTextArea"
                        width: parent.width
                        height: contentHeight <= parent.height ? parent.height : root.wholeLinesHeight(parent.height)
                        clip: true
                        contentWidth: width
                        contentHeight: textColumn.implicitHeight + 8 * root.s
                        boundsBehavior: Flickable.StopAtBounds
                        onMovementEnded: root.snapToLineEnd()
                        ScrollBar.vertical: ScrollBar {
                            policy: textArea.contentHeight > textArea.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                            onPressedChanged: if (!pressed) root.snapToLineEnd()
                        }

                        Column {
                            id: textColumn
                            y: 4 * root.s
                            width: textArea.width - 8 * root.s
                            spacing: 10 * root.s

                            Text {
                                id: tipContent
                                objectName: "tipContent"
                                width: parent.width
                                text: root.tip.content
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: TextStyles.title3 * root.s
                                lineHeightMode: Text.FixedHeight
                                lineHeight: fontMetrics.height + 5 * root.s
                                color: SystemColors.label

                                FontMetrics {
                                    id: fontMetrics
                                    font.family: TextStyles.roundedFamily
                                    font.pixelSize: TextStyles.title3 * root.s
                                }
                            }
                            Text {
                                id: tipDetail
                                objectName: "tipDetail"
                                visible: root.hasDetail
                                width: parent.width
                                topPadding: 4 * root.s
                                text: root.hasDetail ? root.tip.detail : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: TextStyles.body * root.s
                                lineHeightMode: Text.FixedHeight
                                lineHeight: detailMetrics.height + 4 * root.s
                                color: SystemColors.secondaryLabel

                                FontMetrics {
                                    id: detailMetrics
                                    font.family: TextStyles.roundedFamily
                                    font.pixelSize: TextStyles.body * root.s
                                }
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
                            font.pixelSize: TextStyles.callout * root.s
                            color: SystemColors.readable(root.categoryColor, SystemColors.withOpacity(root.categoryColor, 0.1))
                        }
                    }
                }
            }
        }
    }
}
