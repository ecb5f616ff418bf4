import QtQuick
import Tarnello

// The shortcut list sheet as the main window presents it.
Item {
    id: root

    required property ShortcutViewModel viewModel
    property bool showShortcutView: false
    property int dismissals: 0

    Sheet {
        id: sheet
        objectName: "listSheet"
        presented: root.showShortcutView
        onDismissed: {
            root.dismissals++
            root.showShortcutView = false
        }

        ShortcutView {
            objectName: "shortcutView"
            viewModel: root.viewModel
            onCloseRequested: sheet.dismiss()
        }
    }
}
