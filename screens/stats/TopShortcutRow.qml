import QtQuick
import QtQuick.Layouts
import Tarnello

// One row of the top list: the kind's icon disc, the action in words over the key chips, and at
// the trailing end the use count, the share and a bar of the share.
Item {
    id: root

    required property string shortcutId
    required property string usageText
    required property string shareText
    required property real shareFraction
    required property string actionType
    required property string actionIcon
    required property string actionText
    required property var keyChips

    readonly property var kindGradient: actionType === "openApplication" ? ThemeColors.purpleGradient
        : actionType === "openWebsite" ? ThemeColors.blueGradient : ThemeColors.indigoGradient

    objectName: "topRow-" + shortcutId
    implicitHeight: row.implicitHeight + 2 * ThemeMetrics.spacingM

    Shadow {
        anchors.fill: background
        target: background
        look: Shadows.tile
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 16
        color: SystemColors.windowBackground

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)
        }
    }

    GradientStroke {
        anchors.fill: parent
        radius: 16
        lineWidth: 1
        opacity: 0.3
        colors: root.kindGradient
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: ThemeMetrics.spacingL
        anchors.rightMargin: ThemeMetrics.spacingL
        anchors.topMargin: ThemeMetrics.spacingM
        anchors.bottomMargin: ThemeMetrics.spacingM
        spacing: 8

        GradientRect {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 16
            colors: root.kindGradient

            SymbolIcon {
                objectName: "rowIcon"
                anchors.centerIn: parent
                name: root.actionIcon
                size: Math.round(16 * 1.2)
                color: "white"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.leftMargin: 4
            spacing: 4

            Text {
                objectName: "rowAction"
                Layout.fillWidth: true
                text: root.actionText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.subheadline
                font.weight: Font.Medium
                color: SystemColors.label
            }

            Row {
                objectName: "rowKeys"
                spacing: ThemeMetrics.spacingXS

                Repeater {
                    model: root.keyChips

                    StatsKeyChip {
                        required property var modelData
                        keyName: modelData.name
                        symbol: modelData.symbol
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            spacing: 4

            Text {
                objectName: "rowCount"
                Layout.alignment: Qt.AlignRight
                text: root.usageText
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.subheadline
                font.weight: Font.DemiBold
                color: SystemColors.readable(ThemeColors.accent, SystemColors.withOpacity(SystemColors.secondaryLabel, 0.1))
            }

            Text {
                objectName: "rowShare"
                Layout.alignment: Qt.AlignRight
                text: root.shareText
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.caption
                color: SystemColors.secondaryLabel
            }

            Item {
                objectName: "rowBar"
                Layout.alignment: Qt.AlignRight
                Layout.preferredWidth: 80
                Layout.preferredHeight: 6

                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: SystemColors.withOpacity(SystemColors.gray, SystemColors.isDark ? 0.3 : 0.2)
                }

                GradientRect {
                    objectName: "rowBarFill"
                    width: parent.width * root.shareFraction
                    height: parent.height
                    radius: 3
                    start: Qt.point(0, 0)
                    end: Qt.point(width, 0)
                    colors: [ThemeColors.accent, ThemeColors.accentText]
                }
            }
        }
    }
}
