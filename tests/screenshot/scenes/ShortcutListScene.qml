import QtQuick
import Tarnello

// The shortcut list sheet's content as its sheet shows it.
ShortcutView {
    id: root

    property var sceneState: ({})
}
