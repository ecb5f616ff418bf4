import QtQuick
import QtQuick.Window
import Tarnello

// The main view: it owns the view models behind the window (MainWindowModel makes them when the
// view is installed), shows the scrolled content and presents the settings sheet. A language
// change makes the content anew; the sheets and the watches stay.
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

        function load() {
            setSource("MainContent.qml", { model: root.model })
        }

        Component.onCompleted: load()

        Connections {
            target: root.model
            function onNeedsRefreshChanged() {
                content.load()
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
            id: settings
            active: settingsSheet.presented
            Component.onCompleted: setSource("qrc:/qt/qml/Tarnello/app/settings/SettingsView.qml")
        }

        Connections {
            target: settings.item
            ignoreUnknownSignals: true
            function onCloseRequested() {
                settingsSheet.dismiss()
            }
        }
    }
}
