pragma ComponentBehavior: Bound
import QtQuick
import Tarnello

// The main window's shortcut rows, each on the background the main window gives it, or the
// empty state while there is none.
Rectangle {
    id: root

    required property ShortcutViewModel viewModel
    property var sceneState: ({})

    color: SystemColors.windowBackground

    ShortcutListModel {
        id: shortcuts
    }

    ListView {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 8
        model: shortcuts
        interactive: false
        delegate: Rectangle {
            id: frame
            required property string shortcutId
            required property var keys
            required property string actionType
            required property string path
            required property string url
            required property string systemActionType
            width: ListView.view.width
            height: row.implicitHeight
            radius: 10
            color: SystemColors.controlBackground

            ShortcutRow {
                id: row
                anchors.fill: parent
                viewModel: root.viewModel
                shortcutId: frame.shortcutId
                keys: frame.keys
                actionType: frame.actionType
                path: frame.path
                url: frame.url
                systemActionType: frame.systemActionType
            }
        }
    }

    EmptyShortcutView {
        visible: root.viewModel.shortcuts.length === 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
    }
}
