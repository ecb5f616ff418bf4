pragma ComponentBehavior: Bound
import QtQuick
import Tarnello

// The main window's shortcut list: a row per stored shortcut, or the empty state, whose action
// opens the list sheet (here: counts).
Item {
    id: root

    required property ShortcutViewModel viewModel
    property int listRequests: 0

    ShortcutListModel {
        id: shortcuts
    }

    ListView {
        objectName: "rows"
        anchors.fill: parent
        anchors.margins: 20
        spacing: 8
        model: shortcuts
        delegate: ShortcutRow {
            width: ListView.view.width
            viewModel: root.viewModel
        }
    }

    EmptyShortcutView {
        objectName: "emptyState"
        visible: root.viewModel.shortcuts.length === 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        onAddAction: root.listRequests++
    }
}
