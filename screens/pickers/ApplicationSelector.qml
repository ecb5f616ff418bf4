pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarnello

// The application picker of the shortcut editor: the file-chooser button, the chosen
// application while the form has one, the category chips and the recommended applications of
// the chosen category, 16 apart. Every choice writes the form's application path and nothing
// else; the chips and the hovers are this view's own.
Item {
    id: root

    required property ShortcutViewModel viewModel
    // The category shown, by text key: the common one when the picker is first shown.
    property alias selectedCategory: selector.selectedCategory
    property bool isHovering: false
    // What the picker shows besides the form, for its presenter and the screenshots.
    readonly property ApplicationSelectorModel selectorModel: selector
    // The icon font leaves a sixth of each glyph's box empty around it, where the other
    // platform's symbols fill theirs: a symbol drawn at a text size is scaled up by this.
    readonly property real symbolScale: 1.2

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    ApplicationSelectorModel {
        id: selector
        objectName: "applicationSelectorModel"
    }
    // A refusal is news only until the next choice, whichever way it is made.
    Connections {
        target: root.viewModel
        function onNewShortcutAppPathChanged() {
            selector.clearRefusal()
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        Rectangle {
            id: chooseButton
            objectName: "chooseApplicationButton"
            Layout.fillWidth: true
            implicitHeight: chooseRow.implicitHeight + 24
            radius: 12
            color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)
            scale: root.isHovering ? 1.01 : 1.0
            Behavior on scale {
                EaseInOut {}
            }

            RowLayout {
                id: chooseRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16

                SymbolIcon {
                    name: "plus.app.fill"
                    size: Math.round(TextStyles.title3 * root.symbolScale)
                    gradient: [SystemColors.blue, SystemColors.withOpacity(SystemColors.blue, 0.8)]
                }
                Text {
                    Layout.fillWidth: true
                    text: LanguageManager.text("shortcut.select_app")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.body
                    color: SystemColors.label
                }
                SymbolIcon {
                    name: "chevron.right"
                    size: Math.round(TextStyles.caption * root.symbolScale)
                    color: SystemColors.secondaryLabel
                }
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: root.isHovering = true
                onExited: root.isHovering = false
                onClicked: fileDialog.open()
            }
        }

        RefusedApplicationRow {
            objectName: "refusedApplicationRow"
            Layout.fillWidth: true
            visible: selector.refusedFile.length > 0
            fileName: selector.refusedFile
            reason: selector.refusalReason
            symbolScale: root.symbolScale
        }

        ChosenApplicationRow {
            objectName: "chosenApplicationRow"
            Layout.fillWidth: true
            visible: root.viewModel.newShortcutAppPath.length > 0
            fileName: selector.fileName(root.viewModel.newShortcutAppPath)
            symbolScale: root.symbolScale
            onClearRequested: root.viewModel.newShortcutAppPath = ""
        }

        Flickable {
            objectName: "categoryStrip"
            Layout.fillWidth: true
            implicitHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth + 8
            contentHeight: chips.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips
                x: 4
                spacing: 12

                Repeater {
                    model: selector.categories

                    CategoryButton {
                        required property string categoryKey
                        objectName: "category-" + categoryKey
                        isSelected: categoryKey === selector.selectedCategory
                        onAction: selector.selectedCategory = categoryKey
                    }
                }
            }
        }

        GridLayout {
            id: grid
            objectName: "recommendedGrid"
            // Adaptive columns at least 80 wide, 12 apart, inside 8 of padding.
            readonly property int columnCount: Math.max(1, Math.floor((root.width - 16 + 12) / (80 + 12)))
            Layout.fillWidth: true
            Layout.margins: 8
            visible: selector.apps.count > 0
            columns: columnCount
            columnSpacing: 12
            rowSpacing: 12

            Repeater {
                model: selector.apps

                Item {
                    id: cell
                    required property string nameKey
                    required property string name
                    required property string path
                    required property string icon
                    required property string colorName
                    Layout.fillWidth: true
                    Layout.preferredWidth: 80
                    implicitHeight: button.height

                    AppButton {
                        id: button
                        objectName: "app-" + cell.nameKey
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: cell.name
                        icon: cell.icon
                        color: PickerColors.named(cell.colorName, SystemColors.revision)
                        onAction: root.viewModel.newShortcutAppPath = cell.path
                    }
                }
            }
        }
    }

    // Only desktop entries are offered; what is chosen is checked before it is taken.
    FileDialog {
        id: fileDialog
        objectName: "applicationFileDialog"
        // Found at creation only, when the picker may not be in a window yet.
        parentWindow: root.Window.window
        title: LanguageManager.text("shortcut.select_app", LanguageManager.revision)
        fileMode: FileDialog.OpenFile
        nameFilters: [LanguageManager.text("app.file_filter", LanguageManager.revision) + " (*.desktop)"]
        currentFolder: "file:///usr/share/applications"
        onAccepted: selector.chooseFile(root.viewModel, selectedFile)
    }
}
