import QtQuick
import Tarnello

// The system action picker alone, as wide as the window less the picker card's padding.
Item {
    id: root

    property var sceneState: ({})
    required property ShortcutViewModel viewModel

    SystemActionSelector {
        x: 12
        y: 12
        width: root.width - 24
        viewModel: root.viewModel
    }
}
