import QtQuick
import Tarnello

// The settings sheet's content as its sheet shows it, at the top left of the window.
Item {
    id: root

    property var sceneState: ({})

    SettingsView {}
}
