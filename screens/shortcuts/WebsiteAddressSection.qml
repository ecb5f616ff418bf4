import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The web address of the form, in the key recording card while the website kind is chosen: a
// borderless field written into the view model at every edit, a clear button while it holds
// text, and the prompt once more as a hint under it. The address is not checked.
ColumnLayout {
    id: root

    required property ShortcutViewModel viewModel

    spacing: 6

    Text {
        Layout.topMargin: 6
        Layout.fillWidth: true
        text: LanguageManager.text("website.url", LanguageManager.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.subheadline
        color: SystemColors.readable(ThemeColors.textSecondary, SystemColors.windowBackground)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 8
        spacing: 8

        SymbolIcon {
            name: "globe"
            size: Math.round(TextStyles.body * 1.2)
            gradient: [SystemColors.blue, SystemColors.purple]
        }

        TextField {
            id: field
            objectName: "websiteUrlField"
            Layout.fillWidth: true
            background: null
            padding: 0
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.body
            color: SystemColors.label
            selectByMouse: true
            text: root.viewModel.newShortcutUrl
            onTextEdited: root.viewModel.newShortcutUrl = text
            // An address set from outside (an edit's stored one) shows from its start.
            onTextChanged: {
                if (!activeFocus)
                    cursorPosition = 0
            }

            // The prompt, drawn here as plain text: the control's own placeholderText takes
            // markup in a translation as rich text and loads the images it names.
            Text {
                objectName: "websiteUrlPlaceholder"
                x: field.leftPadding
                y: field.topPadding
                width: field.width - field.leftPadding - field.rightPadding
                height: field.height - field.topPadding - field.bottomPadding
                visible: !field.length && !field.preeditText
                         && (!field.activeFocus || field.horizontalAlignment !== Qt.AlignHCenter)
                text: LanguageManager.text("website.url.placeholder", LanguageManager.revision)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: field.font
                color: SystemColors.readable(field.placeholderTextColor, SystemColors.windowBackground)
                verticalAlignment: field.verticalAlignment
                horizontalAlignment: field.horizontalAlignment
            }
        }

        Item {
            objectName: "websiteUrlClear"
            visible: root.viewModel.newShortcutUrl.length > 0
            implicitWidth: 18
            implicitHeight: 18

            SymbolIcon {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 16
                color: SystemColors.secondaryLabel
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.viewModel.newShortcutUrl = ""
            }
        }
    }

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        text: LanguageManager.text("website.url.placeholder", LanguageManager.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.caption
        color: SystemColors.secondaryLabel
    }
}
