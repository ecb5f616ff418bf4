import QtQuick
import Tarnello

// One key of a shortcut as a small coloured chip: the desktop's word for the stored key, bold at
// the body size, padded 8 at the sides and 4 above and below, on a rounded fill. The four plain
// modifier names have colours of their own (see ShortcutPresentation.keyColor).
Rectangle {
    id: root

    required property string keyName

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: 6
    color: ShortcutPresentation.keyBackgroundColor(keyName, SystemColors.revision)

    Text {
        id: label
        objectName: "keyChipText"
        anchors.centerIn: parent
        text: ShortcutPresentation.keyLabel(root.keyName)
        textFormat: Text.PlainText
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.body
        font.bold: true
        color: SystemColors.readable(ShortcutPresentation.keyColor(root.keyName, SystemColors.revision), root.color)
    }
}
