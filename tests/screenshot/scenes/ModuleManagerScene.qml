import QtQuick
import Tarnello

// The row of module switches at the top right of the dashboard, as the card row places it.
Item {
    id: root

    property var sceneState: ({})
    required property ModuleVisibilityManager visibilityManager

    ModuleManagerView {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        visibilityManager: root.visibilityManager
    }
}
