import QtQuick
import Tarnello

// The first-launch language picker filling the window, as the root shows it.
Item {
    id: root

    property var sceneState: ({})

    LanguageSelectionView {
        anchors.fill: parent
    }
}
