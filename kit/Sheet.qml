import QtQuick
import QtQuick.Window
import Tarnello

// A sheet: a modal child window over the main window, sized by its content and centred on it. It shows while
// `presented` is true. The user dismisses it with its content's close control (which calls
// dismiss()), with Escape or through the window manager; each such dismissal emits dismissed()
// exactly once, and the presenter clears its flag there. Setting `presented` to false hides the
// sheet without a dismissal. The presenter gives it its header's title as `title`, for the
// window manager's title bar.
Window {
    id: root

    property bool presented: false
    default property alias content: holder.data
    signal dismissed()

    function dismiss() {
        if (visible)
            close()
    }

    // True from present() until the sheet is gone; closing and hiding both end it, once.
    property bool shown: false
    // True once this showing has put the sheet on screen: only then does a hide end it (a
    // window closed before reports its hide late, after it may have been presented again).
    property bool revealed: false

    function finish() {
        if (!shown)
            return
        shown = false
        revealed = false
        // Focus does not come back to the parent by itself once the sheet is gone.
        if (transientParent)
            transientParent.requestActivate()
        if (presented)
            dismissed()
    }

    function present() {
        shown = true
        revealed = false
        // The content may load as the sheet is presented, and lays itself out later still: the
        // sheet comes up once it has its size, so that it is placed by that size.
        revealSoon.restart()
        revealAnyway.restart()
    }

    // Placed by the program, never at 0,0 or wherever the window manager likes: centred on the
    // parent and inside the screen; placed again when its size changes.
    function reveal(force) {
        if (!shown)
            return
        if (!force && (wantedSize.width <= 1 || wantedSize.height <= 1))
            return
        revealSoon.stop()
        revealAnyway.stop()
        place()
        revealed = true
        show()
        requestActivate()
    }

    Timer {
        id: revealSoon
        interval: 0
        onTriggered: root.reveal(false)
    }
    // Content without a size of its own shows all the same.
    Timer {
        id: revealAnyway
        interval: 250
        onTriggered: root.reveal(true)
    }

    function place() {
        WindowPlacer.setFixedSize(root, wantedSize)
        WindowPlacer.centreOver(root, transientParent)
    }

    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false
    color: SystemColors.windowBackground
    // The content's own size: its first item's implicit size. The sheet keeps it: the user
    // cannot resize the sheet to a size its content does not follow.
    readonly property Item body: holder.children.length > 0 ? holder.children[0] : null
    readonly property size wantedSize: Qt.size(Math.max(1, body ? body.implicitWidth : 0),
        Math.max(1, body ? body.implicitHeight : 0))
    onWantedSizeChanged: {
        if (visible) {
            place()
        } else {
            WindowPlacer.setFixedSize(root, wantedSize)
            if (shown)
                reveal(false)
        }
    }

    onPresentedChanged: {
        if (presented)
            present()
        else if (visible)
            hide()
        else
            finish()
    }
    Component.onCompleted: {
        WindowPlacer.setFixedSize(root, wantedSize)
        if (presented)
            present()
    }

    // The window manager's close, close() and Escape come through here; a hide without a
    // close (the presenter's) through visibleChanged.
    onClosing: finish()
    onVisibleChanged: {
        if (!visible && revealed)
            finish()
    }

    Shortcut {
        sequence: "Esc"
        context: Qt.WindowShortcut
        onActivated: root.dismiss()
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
