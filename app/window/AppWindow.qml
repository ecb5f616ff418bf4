import QtQuick
import QtQuick.Window
import Tarnello

// The program's one window, filled by the root view. It keeps the desktop's own decorations
// but shows no title text, and offers the New command as Ctrl+N from any of the program's
// windows.
Window {
    id: root

    required property TarnelloApp app

    title: ""
    visible: true
    color: ThemeColors.windowBackground
    width: 720
    height: 860
    minimumWidth: 600
    minimumHeight: 550

    Shortcut {
        objectName: "newShortcutCommand"
        sequences: ["Ctrl+N"]
        context: Qt.ApplicationShortcut
        onActivated: root.app.requestNewShortcut()
    }

    RootView {
        anchors.fill: parent
        app: root.app
    }
}
