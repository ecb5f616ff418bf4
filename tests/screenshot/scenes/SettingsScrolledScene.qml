import QtQuick
import Tarnello

// The settings sheet scrolled to the end of its sections.
Item {
    id: root

    property var sceneState: ({})

    SettingsView {
        id: view
    }

    function scroller(item) {
        if (item.objectName === "settingsScroller")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = scroller(item.children[i])
            if (found)
                return found
        }
        return null
    }

    function scrollToEnd() {
        const flickable = scroller(view)
        flickable.contentY = flickable.contentHeight - flickable.height
    }

    // Once the sheet has made its content: a turn of the event loop later.
    Timer {
        interval: 0
        running: true
        onTriggered: root.scrollToEnd()
    }
}
