pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The add and edit sheet's content, 580 × 620: a header with the sheet's title and a close
// button; the key recording card, the kind of action and the chosen kind's picker, which scroll
// when they do not fit; and Cancel and Save side by side at the bottom. The form is the view
// model's: the sheet only reads and writes it, and Save hands it to the view model, which
// refuses a combination in use (the recording card shows why). Its presenter shows it in a
// sheet and dismisses that on closeRequested (see ShortcutEditSheet).
Rectangle {
    id: root

    required property ShortcutViewModel viewModel
    required property bool isEditing
    // Whether the sheet shows it; its presenter binds it.
    property bool shown: true
    // A combination is recorded and the chosen kind has its value; a value of spaces counts.
    readonly property bool canSave: {
        if (viewModel.newShortcutKeys.length === 0)
            return false
        switch (viewModel.actionType) {
        case ShortcutViewModel.ActionType.application: return viewModel.newShortcutAppPath.length > 0
        case ShortcutViewModel.ActionType.website: return viewModel.newShortcutUrl.length > 0
        default: return true
        }
    }
    readonly property var purpleGradient: [SystemColors.purple, SystemColors.withOpacity(SystemColors.purple, 0.8)]

    // Cancel or the close button was pressed.
    signal closeRequested()

    function save() {
        if (isEditing)
            viewModel.saveEditedShortcut()
        else
            viewModel.saveNewShortcut()
    }

    // The picker file of each kind of action, made with the view model.
    function pickerFor(kind) {
        switch (kind) {
        case ShortcutViewModel.ActionType.application: return "../pickers/ApplicationSelector.qml"
        case ShortcutViewModel.ActionType.website: return "../pickers/WebsiteSelector.qml"
        case ShortcutViewModel.ActionType.systemAction: return "SystemActionSelector.qml"
        default: return ""
        }
    }

    implicitWidth: 580
    implicitHeight: 620
    color: SystemColors.windowBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Card {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 16

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 8
                Layout.bottomMargin: 8

                SymbolIcon {
                    objectName: "editorHeaderIcon"
                    name: root.isEditing ? "pencil.circle.fill" : "plus.circle.fill"
                    size: 22
                    gradient: root.purpleGradient
                }
                Text {
                    objectName: "editorHeaderTitle"
                    Layout.fillWidth: true
                    text: LanguageManager.text(root.isEditing ? "shortcut.edit" : "shortcut.add", LanguageManager.revision)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.title3
                    font.bold: true
                    color: SystemColors.label
                }
                Item {
                    id: closeButton
                    objectName: "editorCloseButton"
                    implicitWidth: 22
                    implicitHeight: 22
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: 22
                        color: SystemColors.secondaryLabel
                    }
                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.closeRequested()
                    }
                    ToolTip.visible: closeArea.containsMouse
                    ToolTip.delay: 600
                    ToolTip.text: LanguageManager.text("action.cancel", LanguageManager.revision)
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "editorScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: cards.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: cards
                x: 16
                width: scroller.width - 32
                spacing: 12

                Card {
                    Layout.fillWidth: true
                    // Made anew at each showing (its appear animation runs again), and not at
                    // all while the sheet is hidden.
                    Repeater {
                        model: root.shown ? 1 : 0
                        KeyRecordingView {
                            objectName: "keyRecordingView"
                            Layout.fillWidth: true
                            viewModel: root.viewModel
                            isEditing: root.isEditing
                        }
                    }
                }

                Card {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.margins: 12
                        spacing: 8

                        Text {
                            Layout.fillWidth: true
                            text: LanguageManager.text("shortcut.execute_action", LanguageManager.revision)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: TextStyles.subheadline
                            color: SystemColors.label
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            Layout.bottomMargin: 6
                            spacing: 12

                            Repeater {
                                model: [
                                    { kind: ShortcutViewModel.ActionType.application, icon: "macwindow", key: "shortcut.action.application", tag: "application" },
                                    { kind: ShortcutViewModel.ActionType.website, icon: "link", key: "shortcut.action.website", tag: "website" },
                                    { kind: ShortcutViewModel.ActionType.systemAction, icon: "command", key: "shortcut.action.system", tag: "systemAction" }
                                ]
                                delegate: ActionTypeButton {
                                    required property var modelData
                                    objectName: "actionType-" + modelData.tag
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    icon: modelData.icon
                                    title: LanguageManager.text(modelData.key, LanguageManager.revision)
                                    color: modelData.tag === "application" ? SystemColors.blue
                                         : modelData.tag === "website" ? SystemColors.purple : SystemColors.orange
                                    isSelected: root.viewModel.actionType === modelData.kind
                                    onAction: root.viewModel.actionType = modelData.kind
                                }
                            }
                        }
                    }
                }

                Card {
                    objectName: "pickerCard"
                    Layout.fillWidth: true
                    visible: picker.item !== null
                    Loader {
                        id: picker
                        objectName: "picker"
                        Layout.fillWidth: true
                        Layout.margins: 12
                        readonly property string file: root.pickerFor(root.viewModel.actionType)
                        // Made anew at every change of kind.
                        onFileChanged: load()
                        Component.onCompleted: load()
                        function load() {
                            if (file.length > 0)
                                setSource(file, { viewModel: root.viewModel })
                            else
                                source = ""
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: bar.implicitHeight + 24
            color: SystemColors.windowBackground

            RowLayout {
                id: bar
                anchors.centerIn: parent
                spacing: 12

                Item {
                    objectName: "cancelButton"
                    implicitWidth: cancelText.implicitWidth + 24
                    implicitHeight: cancelText.implicitHeight + 12
                    Text {
                        id: cancelText
                        anchors.centerIn: parent
                        text: LanguageManager.text("action.cancel", LanguageManager.revision)
                        textFormat: Text.PlainText
                        font.family: TextStyles.roundedFamily
                        font.pixelSize: TextStyles.body
                        color: SystemColors.secondaryLabel
                    }
                    MouseArea {
                        id: cancelArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.closeRequested()
                    }
                    ToolTip.visible: cancelArea.containsMouse
                    ToolTip.delay: 600
                    ToolTip.text: LanguageManager.text("action.cancel", LanguageManager.revision)
                }

                Item {
                    objectName: "saveButton"
                    implicitWidth: saveText.implicitWidth + 24
                    implicitHeight: saveText.implicitHeight + 12
                    enabled: root.canSave
                    opacity: root.canSave ? 1.0 : 0.5
                    GradientRect {
                        anchors.fill: parent
                        radius: 6
                        // Shades of the gradient that the white text stands out on.
                        colors: root.purpleGradient.map(c => SystemColors.readable(c, "white"))
                        start: Qt.point(0, height / 2)
                        end: Qt.point(width, height / 2)
                    }
                    Text {
                        id: saveText
                        anchors.centerIn: parent
                        text: LanguageManager.text(root.isEditing ? "shortcut.save" : "shortcut.add", LanguageManager.revision)
                        textFormat: Text.PlainText
                        font.family: TextStyles.roundedFamily
                        font.pixelSize: TextStyles.body
                        font.bold: true
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.save()
                    }
                }
            }
        }
    }
}
