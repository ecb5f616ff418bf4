pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Tarnello

// The main view: it owns the view models behind the window (MainWindowModel makes them when the
// view is installed), shows the scrolled content and presents the settings and shortcut
// sheets. A language change makes the content anew; the sheets and the watches stay.
Item {
    id: root

    implicitWidth: 600
    implicitHeight: 550
    // The least width of the window's content: what the scrolled content needs, with the
    // padding around it, and never below 600.
    readonly property var shownContent: content.count > 0 ? content.itemAt(0) : null
    readonly property real minimumWidth: Math.max(600, (shownContent ? shownContent.minimumWidth : 0) + 32)

    readonly property MainWindowModel model: MainWindowModel {
        objectName: "mainWindowModel"
    }

    Component.onCompleted: model.appeared()

    Rectangle {
        anchors.fill: parent
        color: ThemeColors.windowBackground
    }

    // Made anew at every flip of needsRefresh: a new one-item model each time.
    Repeater {
        id: content
        model: [root.model.needsRefresh]

        MainContent {
            objectName: "mainContent"
            x: 16
            y: 16
            width: root.width - 32
            height: root.height - 32
            main: root.model
        }
    }

    Sheet {
        id: settingsSheet
        objectName: "settingsSheet"
        title: LanguageManager.text("settings", LanguageManager.revision)
        transientParent: root.Window.window
        presented: root.model.showSettings
        onDismissed: root.model.showSettings = false

        // A new settings view each time the sheet is shown. It is loaded by its address, so that
        // its types load when the sheet is first shown, not with the window.
        Item {
            implicitWidth: settingsContent.implicitWidth
            implicitHeight: settingsContent.implicitHeight

            Loader {
                id: settingsContent
                active: settingsSheet.presented
                source: "../settings/SettingsView.qml"
                // The view's type is not known here, by design: its signal is looked up when loaded.
                onLoaded: item.closeRequested.connect(settingsSheet.dismiss) // qmllint disable
            }
        }
    }

    Sheet {
        id: shortcutSheet
        objectName: "shortcutSheet"
        title: LanguageManager.text("shortcut.title", LanguageManager.revision)
        transientParent: root.Window.window
        presented: root.model.showShortcutView
        onDismissed: root.model.shortcutSheetDismissed()
        onVisibleChanged: {
            if (visible)
                root.model.shortcutSheetAppeared()
        }

        // A new list view each time the sheet is shown, loaded by its address as the settings.
        Item {
            implicitWidth: shortcutContent.implicitWidth
            implicitHeight: shortcutContent.implicitHeight

            Loader {
                id: shortcutContent
                active: shortcutSheet.presented
                onLoaded: item.closeRequested.connect(shortcutSheet.dismiss) // qmllint disable
                Component.onCompleted: setSource("../../screens/shortcuts/ShortcutView.qml",
                    { objectName: "shortcutView", viewModel: root.model.shortcutViewModel })
            }
        }
    }
}
