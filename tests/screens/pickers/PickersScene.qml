import QtQuick
import Tarnello

// The two pickers side by side on one form, as the editor's picker card would show either.
Rectangle {
    id: root

    required property ShortcutViewModel viewModel

    color: SystemColors.windowBackground

    Row {
        x: 12
        y: 12
        spacing: 24

        ApplicationSelector {
            objectName: "applicationSelector"
            width: 420
            viewModel: root.viewModel
        }
        WebsiteSelector {
            objectName: "websiteSelector"
            width: 420
            viewModel: root.viewModel
        }
    }
}
