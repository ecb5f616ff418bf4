import QtQuick
import QtQuick.Layouts
import Tarnello

// The month calendar card of the dashboard row: its name and the selected month in the header,
// the month below. The selected date is the row's (`rowState`); every size is multiplied by
// `scaleFactor` and the card is 300 of them high.
Item {
    id: root

    required property DailyTipViewState rowState
    required property real scaleFactor

    readonly property real s: scaleFactor
    readonly property CalendarViewModel model: CalendarViewModel {
        rowState: root.rowState
    }
    // Six weeks under a holiday banner need a little more than 300 points: the month panel's
    // padding gives way first (from 12 down to 4), so nothing spills out of the card.
    readonly property real naturalHeight: (28 + 40 + 8 + 24) * s + month.naturalHeight
    readonly property real panelPadding: Math.max(4 * s, 12 * s - Math.max(0, naturalHeight - height) / 2)
    readonly property real minimumWidth: Math.max(header.implicitWidth + 28 * s, month.minimumWidth + 52 * s)
    readonly property real wantedWidth: Math.max(minimumWidth, month.wantedWidth + 52 * s)

    implicitWidth: minimumWidth
    implicitHeight: 300 * s

    Rectangle {
        anchors.fill: parent
        radius: 18 * root.s
        color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.03)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 14 * root.s
        anchors.bottomMargin: 14 * root.s
        spacing: 8 * root.s

        DashboardCardHeader {
            id: header
            objectName: "calendarHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 14 * root.s
            Layout.rightMargin: 14 * root.s
            scaleFactor: root.s
            title: LanguageManager.text("module.calendar", LanguageManager.revision)
            icon: "calendar"
            iconColors: [SystemColors.blue, SystemColors.purple]
            dividerColors: [SystemColors.withOpacity(SystemColors.blue, 0.5), SystemColors.withOpacity(SystemColors.purple, 0.3)]

            Text {
                objectName: "monthTitle"
                text: root.model.title
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.body * root.s
                color: SystemColors.label
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 14 * root.s
            Layout.rightMargin: 14 * root.s

            Shadow {
                anchors.fill: panel
                target: panel
                look: Shadows.panel
                magnification: root.s
            }
            Rectangle {
                id: panel
                anchors.fill: parent
                radius: 16 * root.s
                color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.04)
            }
            GradientStroke {
                anchors.fill: parent
                radius: 16 * root.s
                lineWidth: root.s
                colors: [SystemColors.withOpacity(SystemColors.blue, 0.3), SystemColors.withOpacity(SystemColors.blue, 0.1)]
            }

            CalendarView {
                id: month
                objectName: "monthView"
                anchors.fill: parent
                anchors.margins: root.panelPadding
                model: root.model
                scaleFactor: root.s
            }
        }
    }
}
