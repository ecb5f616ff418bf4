import QtQuick
import Tarnello

// The usage statistics card as the main window shows it, under the shortcut rows.
Item {
    id: root

    property var sceneState: ({})

    ShortcutStatsView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
    }
}
