import QtQuick
import QtQuick.Layouts
import Tarnello

// The four tiles in a row 100 high: uses, distinct shortcuts, the daily average and the most
// used kind of action.
Rectangle {
    id: root

    required property ShortcutStatsViewModel statsModel

    implicitHeight: 100 + 24
    radius: 16
    color: SystemColors.windowBackground

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        StatCardView {
            objectName: "tileTotal"
            title: LanguageManager.text("stats.total_usage_count", LanguageManager.revision)
            value: root.statsModel.totalUsageText
            icon: "hand.tap.fill"
            gradient: ThemeColors.purpleGradient
        }
        StatCardView {
            objectName: "tileShortcuts"
            title: LanguageManager.text("stats.shortcut_count", LanguageManager.revision)
            value: root.statsModel.uniqueShortcutsText
            icon: "keyboard.fill"
            gradient: ThemeColors.blueGradient
        }
        StatCardView {
            objectName: "tileAverage"
            title: LanguageManager.text("stats.daily_average", LanguageManager.revision)
            value: root.statsModel.dailyAverageText
            icon: "clock.fill"
            gradient: ThemeColors.indigoGradient
        }
        StatCardView {
            objectName: "tileCategory"
            title: LanguageManager.text("stats.most_used_category", LanguageManager.revision)
            value: root.statsModel.mostUsedCategory
            icon: root.statsModel.mostUsedCategoryIcon
            gradient: [ThemeColors.indigo, ThemeColors.withOpacity(ThemeColors.blue, SystemColors.isDark ? 0.9 : 0.8)]
        }
    }

    GradientStroke {
        anchors.fill: parent
        radius: 16
        lineWidth: 1.5
        colors: ThemeColors.cardBorderGradient
    }
}
