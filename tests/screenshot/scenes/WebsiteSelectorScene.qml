import QtQuick
import QtQuick.Layouts
import Tarnello

// The website picker in a card as wide as the editor's picker card.
Item {
    id: root

    property var sceneState: ({})
    required property ShortcutViewModel viewModel

    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        y: 8

        WebsiteSelector {
            Layout.fillWidth: true
            Layout.margins: 12
            viewModel: root.viewModel
        }
    }
}
