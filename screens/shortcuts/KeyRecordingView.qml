import QtQuick
import QtQuick.Layouts
import Tarnello

// The top card of the shortcut editor: its title, the button that starts a recording or, while
// one runs, the keys recorded so far (a prompt before the first) with the button that stops it,
// the result of the last refused save, and the web address while the website kind is chosen,
// with the reason when a save refused it.
// Everything it shows is the view model's; it keeps only its appear animation. The card's own
// frame is the editor's.
ColumnLayout {
    id: root

    required property ShortcutViewModel viewModel
    required property bool isEditing
    property bool animateHeader: false

    spacing: 10

    Text {
        objectName: "recordingTitle"
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        text: LanguageManager.text(root.isEditing ? "shortcut.edit" : "shortcut.add", LanguageManager.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.headline
        font.bold: true
        color: SystemColors.readable(ThemeColors.accent, SystemColors.windowBackground)
        opacity: root.animateHeader ? 1 : 0
        transform: Translate {
            y: root.animateHeader ? 0 : -10
            Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
        }
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: conflict.visible || address.visible ? 0 : 12
        Layout.minimumHeight: 32

        // The start button, while no recording runs.
        Item {
            objectName: "startRecordingButton"
            visible: !root.viewModel.isRecordingKeys
            implicitWidth: startLabel.implicitWidth + 24
            implicitHeight: startLabel.implicitHeight + 16

            RowLayout {
                id: startLabel
                anchors.centerIn: parent
                SymbolIcon {
                    name: "keyboard"
                    size: 17
                    color: SystemColors.readable(ThemeColors.accent, SystemColors.windowBackground)
                }
                Text {
                    text: LanguageManager.text("shortcut.click_to_start", LanguageManager.revision)
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.body
                    color: SystemColors.readable(ThemeColors.textPrimary, SystemColors.windowBackground)
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.viewModel.startRecording()
            }
        }

        // The keys so far, while a recording runs.
        Row {
            objectName: "recordedKeys"
            visible: root.viewModel.isRecordingKeys
            spacing: 4

            Loader {
                active: root.viewModel.isRecordingKeys && root.viewModel.newShortcutKeys.length === 0
                visible: active
                sourceComponent: RecordingPlaceholder { objectName: "recordingPlaceholder" }
            }

            Repeater {
                model: root.viewModel.isRecordingKeys ? root.viewModel.newShortcutKeys : []
                delegate: RecordingKeyChip {
                    required property string modelData
                    objectName: "recordedKey-" + modelData
                    keyName: modelData
                }
            }
        }

        Item { Layout.fillWidth: true }

        Item {
            id: stopButton
            objectName: "stopRecordingButton"
            implicitWidth: stopLabel.implicitWidth + 20
            implicitHeight: stopLabel.implicitHeight + 10
            readonly property bool shown: root.viewModel.isRecordingKeys
            visible: opacity > 0
            opacity: shown ? 1 : 0
            scale: shown ? 1 : 0.8
            Behavior on opacity { EaseInOut {} }
            Behavior on scale { EaseInOut {} }

            Text {
                id: stopLabel
                anchors.centerIn: parent
                text: LanguageManager.text("shortcut.stop_recording", LanguageManager.revision)
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.body
                color: SystemColors.readable(ThemeColors.warning, SystemColors.windowBackground)
            }

            MouseArea {
                anchors.fill: parent
                enabled: stopButton.shown
                cursorShape: Qt.PointingHandCursor
                onClicked: root.viewModel.stopRecording()
            }
        }
    }

    ConflictSection {
        id: conflict
        objectName: "conflictSection"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: address.visible ? 0 : 12
        viewModel: root.viewModel
        visible: opacity > 0
        opacity: root.viewModel.showConflictAlert ? 1 : 0
        Behavior on opacity { EaseInOut {} }
    }

    WebsiteAddressSection {
        id: address
        objectName: "websiteAddressSection"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: urlAlert.visible ? 0 : 12
        viewModel: root.viewModel
        visible: root.viewModel.actionType === ShortcutViewModel.ActionType.website
    }

    WebsiteAddressAlert {
        id: urlAlert
        objectName: "websiteAddressAlert"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 12
        readonly property bool shown: address.visible && root.viewModel.showUrlAlert
        visible: opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity { EaseInOut {} }
    }

    // Fades the title in and slides it 10 points down into place when the card comes into view.
    SequentialAnimation {
        running: true
        PauseAnimation { duration: 100 }
        PropertyAction { target: root; property: "animateHeader"; value: true }
    }
}
