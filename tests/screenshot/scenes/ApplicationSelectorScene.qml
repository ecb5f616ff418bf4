import QtQuick
import QtQuick.Layouts
import Tarnello

// The application picker in a card as wide as the editor's picker card. sceneState.category
// (a category's text key) chooses the chip.
Item {
    id: root

    property var sceneState: ({})
    required property ShortcutViewModel viewModel

    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        y: 8

        ApplicationSelector {
            Layout.fillWidth: true
            Layout.margins: 12
            viewModel: root.viewModel
            Component.onCompleted: {
                if (root.sceneState.category)
                    selectedCategory = root.sceneState.category
            }
        }
    }
}
