import QtQuick
import QtQuick.Layouts
import Tarnello

// The usage statistics module of the main window: the header with the range picker, the four
// tiles and the five most used shortcuts, each section a card, in a rounded frame with a shadow.
// It makes its own view model, which opens on the stored range and writes the picked one back.
Item {
    id: root

    readonly property ShortcutStatsViewModel statsModel: ShortcutStatsViewModel {
        objectName: "statsViewModel"
    }
    readonly property bool dark: SystemColors.isDark

    implicitWidth: 640
    implicitHeight: column.implicitHeight + 32

    Shadow {
        anchors.fill: frame
        target: frame
        look: Shadows.statisticsCard
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 16
        color: SystemColors.windowBackground

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.03)
        }
    }

    GradientStroke {
        anchors.fill: frame
        radius: 16
        lineWidth: 1
        colors: ThemeColors.cardBorderGradient
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: ThemeMetrics.sectionSpacing

        Card {
            Layout.fillWidth: true

            StatsHeader {
                Layout.fillWidth: true
                statsModel: root.statsModel
            }
        }

        Card {
            Layout.fillWidth: true

            StatsTiles {
                Layout.fillWidth: true
                statsModel: root.statsModel
            }
        }

        Card {
            Layout.fillWidth: true

            TopShortcutsList {
                Layout.fillWidth: true
                statsModel: root.statsModel
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
