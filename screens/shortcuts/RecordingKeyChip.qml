import QtQuick
import Tarnello

// One key of the combination being recorded: the desktop's word for it, bold, on the window's
// background with a soft shadow and a blue-to-purple hairline. Every key looks the same here;
// the per-key colours belong to the chips of the stored shortcuts' rows.
Item {
    id: root

    required property string keyName
    readonly property string labelText: ShortcutPresentation.keyLabel(keyName)

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 6

    Accessible.role: Accessible.StaticText
    Accessible.name: LanguageManager.text("keyboard.press_any", LanguageManager.revision) + ": " + labelText

    Shadow {
        anchors.fill: fill
        target: fill
        look: Shadows.chip
        color: SystemColors.withOpacity(ThemeColors.shadow, 0.15)
    }

    Rectangle {
        id: fill
        anchors.fill: parent
        radius: 6
        color: SystemColors.windowBackground
    }

    GradientStroke {
        anchors.fill: parent
        radius: 6
        lineWidth: 1
        colors: [SystemColors.withOpacity(SystemColors.blue, 0.5), SystemColors.withOpacity(SystemColors.purple, 0.3)]
    }

    Text {
        id: label
        objectName: "keyChipText"
        anchors.centerIn: parent
        text: root.labelText
        textFormat: Text.PlainText
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.body
        font.bold: true
        color: SystemColors.label
    }
}
