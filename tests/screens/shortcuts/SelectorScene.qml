import QtQuick
import Tarnello

// The system action picker alone, as wide as the window.
Item {
    id: root

    required property ShortcutViewModel viewModel

    SystemActionSelector {
        objectName: "selector"
        width: root.width
        viewModel: root.viewModel
    }
}
