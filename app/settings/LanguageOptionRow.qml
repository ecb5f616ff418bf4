import QtQuick
import QtQuick.Layouts
import Tarnello

// The row of one interface language in the settings sheet: its flag and its name, both the
// same in every interface language, checked while it is the chosen language.
OptionRow {
    id: root

    required property string language
    required property string flag
    required property string name
    required property string nameLanguage

    EmojiText {
        text: root.flag
        pixelSize: TextStyles.title3
    }

    Text {
        objectName: "name"
        Layout.fillWidth: true
        text: root.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: TextStyles.familyOf(root.nameLanguage)
        font.pixelSize: TextStyles.body
        color: ThemeColors.textPrimary
    }
}
