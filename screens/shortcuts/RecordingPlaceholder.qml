import QtQuick
import Tarnello

// What the key recording card shows while a recording runs and no key has come yet: the prompt
// to press keys in the warning colour, on a faint warning fill whose outline pulses. Made anew
// each time it comes into view, and then prints the prompt's three lookup lines.
Item {
    id: root

    // The pulse: the outline between 0.3 and 0.8 opacity, 0.8 s each way, for as long as it shows.
    property bool isAnimating: false
    readonly property real outlineOpacity: pulse.backAndForth(0.3, 0.8, 0.8)

    implicitWidth: prompt.implicitWidth + 20
    implicitHeight: prompt.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: SystemColors.withOpacity(ThemeColors.warning, 0.1)
    }

    Rectangle {
        objectName: "placeholderOutline"
        anchors.fill: parent
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: SystemColors.withOpacity(ThemeColors.warning, 0.3)
        opacity: root.outlineOpacity
    }

    Text {
        id: prompt
        objectName: "placeholderText"
        anchors.centerIn: parent
        text: LanguageManager.text("shortcut.press_keys", LanguageManager.revision)
        textFormat: Text.PlainText
        font.family: TextStyles.family
        font.pixelSize: TextStyles.body
        color: SystemColors.readable(ThemeColors.warning, SystemColors.withOpacity(ThemeColors.warning, 0.1))
    }

    EndlessMotion {
        id: pulse
        running: root.isAnimating
    }

    Component.onCompleted: {
        KeyRecordingTexts.announcePlaceholder()
        isAnimating = true
    }
}
