import QtQuick
import Tarnello

// The main view as the window shows it once the first launch is behind.
Item {
    id: root

    property var sceneState: ({})

    ContentView {
        anchors.fill: parent
    }
}
