pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tarnello

// The website picker of the shortcut editor: the address box, its hint, and the preset sites
// of the stored language's group, 16 apart. The field writes every edit into the form's
// address as typed; a preset writes its address. Nothing is checked here: what may be opened
// is the engine's rule.
Item {
    id: root

    required property ShortcutViewModel viewModel
    // The icon font leaves a sixth of each glyph's box empty around it, where the other
    // platform's symbols fill theirs: a symbol drawn at a text size is scaled up by this.
    readonly property real symbolScale: 1.2

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    WebsitePresetModel {
        id: presets
        objectName: "websitePresets"
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        Rectangle {
            objectName: "addressBox"
            Layout.fillWidth: true
            implicitHeight: addressRow.implicitHeight + 24
            radius: 12
            color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)

            RowLayout {
                id: addressRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16

                SymbolIcon {
                    name: "globe"
                    size: Math.round(TextStyles.title3 * root.symbolScale)
                    gradient: [SystemColors.purple, SystemColors.withOpacity(SystemColors.purple, 0.8)]
                }
                TextInput {
                    id: field
                    objectName: "addressField"
                    Layout.fillWidth: true
                    text: root.viewModel.newShortcutUrl
                    onTextEdited: root.viewModel.newShortcutUrl = text
                    // An address put there from elsewhere shows from its start, as a field
                    // that is not being typed in does.
                    onTextChanged: if (!activeFocus) cursorPosition = 0
                    Component.onCompleted: cursorPosition = 0
                    clip: true
                    selectByMouse: true
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.body
                    color: SystemColors.label
                    selectionColor: SystemColors.withOpacity(SystemColors.accent, 0.4)
                    selectedTextColor: SystemColors.label

                    Text {
                        objectName: "addressPlaceholder"
                        anchors.fill: parent
                        visible: field.text.length === 0
                        text: LanguageManager.text("website.url.placeholder")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: field.font
                        color: SystemColors.secondaryLabel
                    }
                }
                Item {
                    objectName: "clearAddressButton"
                    visible: root.viewModel.newShortcutUrl.length > 0
                    implicitWidth: clearIcon.size
                    implicitHeight: clearIcon.size

                    SymbolIcon {
                        id: clearIcon
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: Math.round(16 * root.symbolScale)
                        color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.6)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.viewModel.newShortcutUrl = ""
                    }
                }
            }
        }

        Text {
            objectName: "addressHint"
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            text: LanguageManager.text("website.url.placeholder")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.caption
            color: SystemColors.secondaryLabel
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            text: LanguageManager.text("website.common_sites")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.subheadline
            color: SystemColors.label
        }

        GridLayout {
            objectName: "presetGrid"
            // Adaptive columns at least 100 wide, 12 apart, inside 8 of padding.
            readonly property int columnCount: Math.max(1, Math.floor((root.width - 16 + 12) / (100 + 12)))
            Layout.fillWidth: true
            Layout.margins: 8
            columns: columnCount
            columnSpacing: 12
            rowSpacing: 12

            Repeater {
                model: presets

                WebsiteButton {
                    required property string key
                    required property string url
                    objectName: "preset-" + key
                    // Every cell as wide as the others, whatever its name.
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: 100
                    onAction: root.viewModel.newShortcutUrl = url
                }
            }
        }
    }
}
