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
    color: ThemeColors.windowBackground
    // The main view's cards are never squeezed: the window is at least as wide as they need.
    // A larger minimum widens the window (Qt keeps a window within its bounds); otherwise the
    // width is the user's.
    minimumWidth: Math.max(600, rootView.minimumWidth)
    minimumHeight: 550

    // The size the window opens at, as far as the screen has room for it.
    readonly property size openingSize: Qt.size(Math.max(1000, minimumWidth), 860)

    Component.onCompleted: {
        WindowPlacer.fitToScreen(root, openingSize.width, openingSize.height)
        visible = true
    }
    // The window manager's frame is known once the window is on screen: a window whose frame
    // leaves the screen's free area is brought back inside it, once.
    property bool placed: false
    onFrameSwapped: {
        if (placed)
            return
        placed = true
        WindowPlacer.keepOnScreen(root)
    }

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
