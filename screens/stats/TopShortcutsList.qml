import QtQuick
import QtQuick.Controls
import Tarnello

// The card's third section: a heading over the five most used shortcuts of the range, or over a
// short notice while the range holds no records. Rows come, go and move by shortcut id.
Rectangle {
    id: root

    required property ShortcutStatsViewModel statsModel
    readonly property bool dark: SystemColors.isDark

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: SystemColors.windowBackground

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        spacing: ThemeMetrics.spacingM

        Text {
            objectName: "topListHeading"
            leftPadding: ThemeMetrics.spacingXS
            text: LanguageManager.text("stats.most_used_shortcuts", LanguageManager.revision)
            textFormat: Text.PlainText
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.headline
            font.bold: true
            color: SystemColors.label
        }

        Item {
            id: box
            width: parent.width
            height: root.statsModel.hasTopShortcuts ? list.height : notice.height

            Shadow {
                anchors.fill: boxBackground
                target: boxBackground
                look: Shadows.box
            }

            Rectangle {
                id: boxBackground
                anchors.fill: parent
                radius: 16
                color: SystemColors.windowBackground
            }

            Text {
                id: notice
                objectName: "topListEmpty"
                visible: !root.statsModel.hasTopShortcuts
                width: parent.width
                height: 100
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: LanguageManager.text("stats.no_data", LanguageManager.revision)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: TextStyles.family
                font.pixelSize: TextStyles.body
                color: SystemColors.secondaryLabel
            }

            ListView {
                id: list
                objectName: "topList"
                visible: root.statsModel.hasTopShortcuts
                width: parent.width
                height: Math.min(contentHeight + topMargin + bottomMargin, 300)
                clip: true
                interactive: contentHeight + topMargin + bottomMargin > height
                boundsBehavior: Flickable.StopAtBounds
                topMargin: ThemeMetrics.spacingXL
                bottomMargin: ThemeMetrics.spacingXL
                leftMargin: ThemeMetrics.spacingXL
                rightMargin: ThemeMetrics.spacingXL
                spacing: ThemeMetrics.spacingL
                model: root.statsModel.topShortcuts
                ScrollBar.vertical: ScrollBar {
                    policy: list.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                delegate: TopShortcutRow {
                    width: ListView.view ? ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin : 0
                }

                // Rows grow in and fade in, shrink out and fade out, and the others slide to
                // their new places on a spring.
                add: Transition {
                    Spring { property: "scale"; from: 0; to: 1 }
                    Spring { property: "opacity"; from: 0; to: 1; damping: 1 }
                }
                remove: Transition {
                    Spring { property: "scale"; to: 0 }
                    Spring { property: "opacity"; to: 0; damping: 1 }
                }
                move: Transition {
                    Spring { property: "y" }
                }
                displaced: Transition {
                    Spring { property: "y" }
                    // A row displaced mid-entry still ends whole.
                    Spring { properties: "scale,opacity"; to: 1; damping: 1 }
                }
            }

            GradientStroke {
                anchors.fill: parent
                radius: 16
                lineWidth: 1.5
                colors: ThemeColors.cardBorderGradient
            }
        }
    }

    GradientStroke {
        anchors.fill: parent
        radius: 16
        lineWidth: 1.5
        colors: ThemeColors.cardBorderGradient
    }
}
