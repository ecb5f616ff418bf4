import QtQuick
import QtQuick.Window
import Tarnello

// A sheet: a modal child window over the main window, sized by its content. It shows while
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

    function finish() {
        if (!shown)
            return
        shown = false
        // Focus does not come back to the parent by itself once the sheet is gone.
        if (transientParent)
            transientParent.requestActivate()
        if (presented)
            dismissed()
    }

    function present() {
        shown = true
        // Without a window manager a child window opens at 0,0: centre it on its parent.
        const parentWindow = transientParent
        if (parentWindow) {
            x = parentWindow.x + Math.max(0, (parentWindow.width - width) / 2)
            y = parentWindow.y + Math.max(0, (parentWindow.height - height) / 2)
        }
        show()
        requestActivate()
    }

    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false
    color: SystemColors.windowBackground
    // The content's own size: its first item's implicit size.
    readonly property Item body: holder.children.length > 0 ? holder.children[0] : null
    width: Math.max(1, body ? body.implicitWidth : 0)
    height: Math.max(1, body ? body.implicitHeight : 0)

    onPresentedChanged: {
        if (presented)
            present()
        else if (visible)
            hide()
    }
    Component.onCompleted: {
        if (presented)
            present()
    }

    // The window manager's close, close() and Escape come through here; a hide without a
    // close (the presenter's) through visibleChanged.
    onClosing: finish()
    onVisibleChanged: {
        if (!visible)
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
