import QtQuick
import Tarnello

// One of the views with an endless motion, by name, on its own in the window.
Item {
    id: root

    required property string shown

    Loader {
        anchors.fill: parent
        sourceComponent: ({
                "picker": picker,
                "privacy": privacy,
                "accessibility": accessibility,
                "bluetooth": bluetooth,
                "placeholder": placeholder,
                "empty": empty
            })[root.shown]
    }

    Component {
        id: picker
        LanguageSelectionView { objectName: "picker" }
    }
    Component {
        id: privacy
        PrivacyIcon { color: "purple" }
    }
    Component {
        id: accessibility
        AccessibilityIcon { color: "orange" }
    }
    Component {
        id: bluetooth
        BluetoothKeyboardIcon { color: "blue" }
    }
    Component {
        id: placeholder
        Item {
            RecordingPlaceholder { anchors.centerIn: parent }
        }
    }
    Component {
        id: empty
        EmptyShortcutView { width: 500 }
    }
}
