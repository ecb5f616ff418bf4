import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window

// A modal alert: an icon for its style, the message, the informative text and the buttons in
// order. The first button is the default (Return); Escape and closing the window answer with
// the last one.
Window {
    id: root

    required property string messageText
    required property string informativeText
    required property var buttons
    required property string styleName // "warning", "informational" or "critical"

    signal answered(int index)

    property int answeredIndex: -1
    // The alerts' texts are the program's own, in Simplified Chinese: drawn in that language's
    // face, since a fallback may give their Han characters the Japanese forms.
    readonly property string textFamily: "Noto Sans CJK SC"

    function answer(index) {
        if (answeredIndex >= 0)
            return
        answeredIndex = index
        answered(index)
    }

    objectName: "alertWindow"
    title: messageText
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    color: palette.window
    width: Math.max(420, content.implicitWidth + 48)
    height: content.implicitHeight + 48
    minimumWidth: 360
    minimumHeight: height
    maximumHeight: height

    onClosing: answer(buttons.length - 1)

    Shortcut {
        sequence: "Esc"
        onActivated: root.answer(root.buttons.length - 1)
    }

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        RowLayout {
            spacing: 16
            Layout.fillWidth: true

            Label {
                text: root.styleName === "critical" ? "\u26D4" : (root.styleName === "warning" ? "\u26A0" : "\u2139")
                textFormat: Text.PlainText
                font.pixelSize: 40
                color: root.styleName === "informational" ? palette.highlight : "#D97706"
                Layout.alignment: Qt.AlignTop
            }

            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true

                Label {
                    objectName: "alertMessage"
                    text: root.messageText
                    textFormat: Text.PlainText
                    font.family: root.textFamily
                    font.bold: true
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.maximumWidth: 460
                }

                Label {
                    objectName: "alertInformativeText"
                    text: root.informativeText
                    textFormat: Text.PlainText
                    font.family: root.textFamily
                    wrapMode: Text.Wrap
                    visible: text.length > 0
                    Layout.fillWidth: true
                    Layout.maximumWidth: 460
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.alignment: Qt.AlignRight

            Repeater {
                model: root.buttons
                // Wired here rather than in the delegate, which cannot see the window's id.
                onItemAdded: (index, item) => {
                    item.clicked.connect(() => root.answer(index))
                    item.font.family = root.textFamily
                }

                Button {
                    required property int index
                    required property string modelData

                    objectName: "alertButton" + index
                    text: modelData
                    leftPadding: 16
                    rightPadding: 16
                    highlighted: index === 0
                    focus: index === 0
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
    }
}
