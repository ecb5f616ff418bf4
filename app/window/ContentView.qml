pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Tarnello

// The main view: the header with the monitoring switch and the selected keyboard's connection,
// then the cards, then the footer, in one scroll view. It owns the view models behind the window
// (MainWindowModel makes them when the view is installed) and presents the settings sheet.
// A language change makes the scrolled content anew; the sheets and the watches stay.
Item {
    id: root

    implicitWidth: 600
    implicitHeight: 550

    readonly property MainWindowModel model: MainWindowModel {
        objectName: "mainWindowModel"
    }

    Component.onCompleted: model.appeared()

    Rectangle {
        anchors.fill: parent
        color: ThemeColors.windowBackground
    }

    Loader {
        id: content
        objectName: "mainContent"
        anchors.fill: parent
        anchors.margins: 16
        sourceComponent: contentComponent

        Connections {
            target: root.model
            function onNeedsRefreshChanged() {
                content.sourceComponent = null
                content.sourceComponent = contentComponent
            }
        }
    }

    Component {
        id: contentComponent

        ScrollView {
            id: scroll
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 16

                MainHeader {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    model: root.model
                }

                Item {
                    Layout.preferredHeight: 20
                }

                LogoFooterView {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 16
                }
            }
        }
    }

    Sheet {
        id: settingsSheet
        objectName: "settingsSheet"
        transientParent: root.Window.window
        presented: root.model.showSettings
        onDismissed: root.model.showSettings = false

        Loader {
            active: settingsSheet.presented
            sourceComponent: SettingsView {
                onCloseRequested: settingsSheet.dismiss()
            }
        }
    }
}
