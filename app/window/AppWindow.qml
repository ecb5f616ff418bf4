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
    width: Math.max(1000, minimumWidth)
    height: 860
    // The main view's cards are never squeezed: the window is at least as wide as they need.
    minimumWidth: Math.max(600, rootView.minimumWidth)
    minimumHeight: 550

    Shortcut {
        objectName: "newShortcutCommand"
        sequences: ["Ctrl+N"]
        context: Qt.ApplicationShortcut
        onActivated: root.app.requestNewShortcut()
    }

    RootView {
        id: rootView
        anchors.fill: parent
        app: root.app
    }
}
