import QtQuick
import Tarnello

// The settings sheet as the main window presents it.
Item {
    id: root

    property bool showSettings: false
    property int dismissals: 0
    property int closeRequests: 0

    Sheet {
        id: sheet
        objectName: "settingsSheet"
        presented: root.showSettings
        onDismissed: {
            root.dismissals++
            root.showSettings = false
        }

        SettingsView {
            onCloseRequested: {
                root.closeRequests++
                sheet.dismiss()
            }
        }
    }
}
