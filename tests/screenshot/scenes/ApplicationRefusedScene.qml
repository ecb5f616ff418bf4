import QtQuick
import QtQuick.Layouts
import Tarnello

// The application picker after the file chooser returned a link entry, which it refused, over
// an application the form already held.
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
            Component.onCompleted: selectorModel.chooseFile(root.viewModel,
                "file:///home/me/Desktop/Project%20website.desktop")
        }
    }
}
