import QtQuick
import Tarnello

// The main window's footer at the bottom of its window.
Item {
    id: root

    property var sceneState: ({})

    LogoFooterView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
