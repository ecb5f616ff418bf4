import QtQuick
import QtQuick.Layouts
import Tarnello

// The card's header: its title with the chart symbol in the theme's accent, and at the trailing
// end the range caption over the range picker.
Rectangle {
    id: root

    required property ShortcutStatsViewModel statsModel
    readonly property color accent: ThemeColors.accent

    implicitHeight: row.implicitHeight + 24
    radius: 16
    color: SystemColors.windowBackground

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 6

            SymbolIcon {
                objectName: "statsTitleIcon"
                name: "chart.bar.fill"
                size: Math.round(TextStyles.title3 * 1.2)
                gradient: [root.accent, ThemeColors.withOpacity(root.accent, SystemColors.isDark ? 0.9 : 0.8)]
            }

            Text {
                objectName: "statsTitle"
                Layout.fillWidth: true
                text: LanguageManager.text("stats.shortcut_statistics", LanguageManager.revision)
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.title3
                font.bold: true
                color: SystemColors.label
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(TextStyles.title3 * 0.8)
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            spacing: 6

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: LanguageManager.text("stats.time_range", LanguageManager.revision)
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.footnote
                color: SystemColors.secondaryLabel
            }

            StatsRangePicker {
                objectName: "statsRangePicker"
                Layout.alignment: Qt.AlignHCenter
                selectedRange: root.statsModel.selectedSegment
                onPicked: days => root.statsModel.pickRange(days)
            }
        }
    }
}
