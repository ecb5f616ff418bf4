import QtQuick
import Tarnello

// The settings sheet's content, 300 × 400 whatever holds it: the title with a close button, then
// the colour themes and the interface languages, which scroll when they do not fit. Every tap
// takes effect at once; nothing is confirmed or cancelled. Its presenter shows it in a Sheet and
// dismisses the sheet on closeRequested:
//     Sheet { id: sheet; SettingsView { onCloseRequested: sheet.dismiss() } }
Item {
    id: root

    // The close button was pressed.
    signal closeRequested()

    implicitWidth: 300
    implicitHeight: 400

    // Outside the content, so it lives as long as the sheet and sees every LanguageChanged.
    SettingsViewModel {
        id: settings
        objectName: "settingsViewModel"
        // A change of the texts' language rebuilds the content, so every text is looked up again.
        onContentLanguageChanged: content.load()
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeColors.windowBackground
    }

    Loader {
        id: content
        objectName: "settingsContent"
        anchors.fill: parent

        // Makes the content anew.
        function load() {
            setSource("SettingsContent.qml", { settings: settings })
        }

        Component.onCompleted: load()
        onLoaded: (item as SettingsContent).closeRequested.connect(root.closeRequested)
    }
}
