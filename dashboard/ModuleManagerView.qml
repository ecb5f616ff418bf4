import QtQuick
import QtQuick.Layouts
import Tarnello

// The row of module switches: calendar, daily tip, clock and usage statistics. The last module
// still shown cannot be switched off (the manager refuses, silently).
Item {
    id: root

    required property ModuleVisibilityManager visibilityManager

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 8

        ModuleToggleButton {
            objectName: "calendarToggle"
            icon: "calendar"
            color: SystemColors.blue
            isOn: root.visibilityManager.showCalendar
            helpText: root.visibilityManager.helpText(icon, LanguageManager.revision)
            onToggleRequested: on => root.visibilityManager.switchModule("showCalendar", on)
        }
        ModuleToggleButton {
            objectName: "dailyTipToggle"
            icon: "sparkles"
            color: SystemColors.yellow
            isOn: root.visibilityManager.showDailyTip
            helpText: root.visibilityManager.helpText(icon, LanguageManager.revision)
            onToggleRequested: on => root.visibilityManager.switchModule("showDailyTip", on)
        }
        ModuleToggleButton {
            objectName: "clockToggle"
            icon: "clock"
            color: SystemColors.green
            isOn: root.visibilityManager.showClock
            helpText: root.visibilityManager.helpText(icon, LanguageManager.revision)
            onToggleRequested: on => root.visibilityManager.switchModule("showClock", on)
        }
        ModuleToggleButton {
            objectName: "shortcutStatsToggle"
            icon: "keyboard"
            color: SystemColors.purple
            isOn: root.visibilityManager.showShortcutStats
            helpText: root.visibilityManager.helpText(icon, LanguageManager.revision)
            onToggleRequested: on => root.visibilityManager.switchModule("showShortcutStats", on)
        }
    }
}
