import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The main view's header: the title; the monitoring status, which is also its switch; the
// selected keyboard's connection state; the settings button.
Item {
    id: root

    required property MainWindowModel model
    readonly property KeyboardViewModel keyboard: model.keyboardViewModel
    readonly property bool running: keyboard.isEnabled
    readonly property color statusColor: running ? ThemeColors.success : ThemeColors.warning

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 24

    Shadow {
        anchors.fill: background
        target: background
        look: Shadows.chip
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 12
        color: SystemColors.windowBackground
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        SymbolIcon {
            name: "keyboard"
            size: TextStyles.title3
            gradient: [SystemColors.blue, SystemColors.withOpacity(SystemColors.blue, 0.8)]
        }

        Text {
            objectName: "mainTitle"
            text: LanguageManager.text("keyboard.title", LanguageManager.revision)
            textFormat: Text.PlainText
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.title3
            font.bold: true
            color: SystemColors.label
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.minimumWidth: 60
        }

        // The status pill: a click switches monitoring off when it runs and on when it does not.
        Item {
            id: pill
            objectName: "statusPill"
            readonly property string text: LanguageManager.text(
                root.running ? "status.running" : "status.stopped", LanguageManager.revision)
            implicitWidth: pillRow.implicitWidth + 20
            implicitHeight: pillRow.implicitHeight + 12

            Shadow {
                anchors.fill: pillBackground
                target: pillBackground
                look: Shadows.chip
                color: Qt.rgba(0, 0, 0, 0.1)
            }

            Rectangle {
                id: pillBackground
                anchors.fill: parent
                radius: 8
                color: SystemColors.withOpacity(SystemColors.windowBackground, 0.8)
            }

            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 8

                Rectangle {
                    objectName: "statusCircle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: root.statusColor
                    opacity: root.running ? 1.0 : 0.7
                }

                Text {
                    objectName: "statusText"
                    text: pill.text
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.caption
                    font.weight: Font.Medium
                    color: SystemColors.readable(root.statusColor, SystemColors.windowBackground)
                }
            }

            HoverHandler {
                id: pillHover
            }

            TapHandler {
                onTapped: root.model.toggleMonitoring()
            }

            // A tooltip of its own: the shared one takes its text when it is asked for and keeps
            // it through the delay, so a click before it came up showed the old state's text.
            ToolTip {
                objectName: "statusTooltip"
                visible: pillHover.hovered
                delay: 600
                text: LanguageManager.text(
                    root.running ? "status.running.tooltip" : "status.stopped.tooltip", LanguageManager.revision)
            }
        }

        // The selected keyboard's connection state; a keyboard without an entry is disconnected.
        Item {
            id: badge
            objectName: "connectionBadge"
            readonly property string deviceId: root.keyboard.selectedDeviceId
            readonly property int state: {
                const value = root.keyboard.connectionStatus[deviceId]
                return value === undefined ? KeyboardViewModel.ConnectionState.disconnected : value
            }
            readonly property color stateColor: (ThemeColors.revision, root.keyboard.color(state))
            visible: deviceId.length > 0
            implicitWidth: visible ? badgeRow.implicitWidth + 16 : 0
            implicitHeight: badgeRow.implicitHeight + 8

            Shadow {
                anchors.fill: badgeBackground
                target: badgeBackground
                look: Shadows.keyCap
                color: Qt.rgba(0, 0, 0, 0.05)
            }

            Rectangle {
                id: badgeBackground
                anchors.fill: parent
                radius: 6
                color: SystemColors.withOpacity(badge.stateColor, 0.1)
                Behavior on color {
                    EaseInOut {
                        duration: 300
                    }
                }
            }

            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 6

                Rectangle {
                    objectName: "connectionCircle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: badge.stateColor
                    opacity: badge.state === KeyboardViewModel.ConnectionState.connected ? 1.0 : 0.7
                }

                Text {
                    objectName: "connectionText"
                    text: (LanguageManager.revision, root.keyboard.localizedName(badge.state))
                    textFormat: Text.PlainText
                    font.family: TextStyles.family
                    font.pixelSize: TextStyles.callout
                    font.weight: Font.Medium
                    color: badge.stateColor
                }
            }
        }

        Item {
            objectName: "settingsButton"
            implicitWidth: gear.implicitWidth
            implicitHeight: gear.implicitHeight
            Layout.leftMargin: 4

            SymbolIcon {
                id: gear
                name: "gear"
                size: TextStyles.title3
                color: SystemColors.secondaryLabel
            }

            HoverHandler {
                id: gearHover
                cursorShape: Qt.PointingHandCursor
            }

            TapHandler {
                onTapped: root.model.showSettings = true
            }

            ToolTip.visible: gearHover.hovered
            ToolTip.delay: 600
            ToolTip.text: LanguageManager.text("settings.title", LanguageManager.revision)
        }
    }
}
