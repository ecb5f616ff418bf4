import QtQuick
import Tarnello

// The switch row with a manager handed in by the test.
Item {
    id: root

    required property ModuleVisibilityManager visibilityManager

    ModuleManagerView {
        anchors.centerIn: parent
        visibilityManager: root.visibilityManager
    }
}
