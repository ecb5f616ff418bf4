import QtQuick
import Tarnello

// The add or edit sheet's content as its sheet shows it, over the view model's form.
Item {
    id: root

    property var sceneState: ({})
    required property ShortcutViewModel viewModel

    ShortcutEditView {
        anchors.fill: parent
        viewModel: root.viewModel
        isEditing: root.viewModel.isEditingShortcut
    }
}
