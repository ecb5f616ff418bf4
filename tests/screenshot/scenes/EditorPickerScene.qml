import QtQuick
import Tarnello

// The add sheet's content with the form's kind of action showing its picker, scrolled to the
// end so that the picker card is in view.
Item {
    id: root

    property var sceneState: ({})
    required property ShortcutViewModel viewModel

    function scrollerIn(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === "editorScroller")
                return child
            const found = scrollerIn(child)
            if (found)
                return found
        }
        return null
    }

    ShortcutEditView {
        id: editor
        anchors.fill: parent
        viewModel: root.viewModel
        isEditing: false
    }

    // After the layout has settled.
    Timer {
        interval: 300
        running: true
        onTriggered: {
            const scroller = root.scrollerIn(editor)
            if (scroller)
                scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
        }
    }
}
