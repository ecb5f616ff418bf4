import QtQuick
import Tarnello

// The add and the edit sheet over a window, as the shortcut list presents them.
Item {
    id: root

    required property ShortcutViewModel viewModel

    ShortcutEditSheet {
        objectName: "addSheet"
        viewModel: root.viewModel
        isEditing: false
    }

    ShortcutEditSheet {
        objectName: "editSheet"
        viewModel: root.viewModel
        isEditing: true
    }
}
