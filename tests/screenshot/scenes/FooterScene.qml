import QtQuick
import Tarnello

// The main window's footer at the bottom of its window.
Item {
    id: root

    property var sceneState: ({})

    // As in the main view, which the footer closes.
    Rectangle {
        anchors.fill: parent
        color: ThemeColors.windowBackground
    }

    LogoFooterView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
