import QtQuick
import QtQuick.Layouts
import Tarnello

// The row of one colour theme in the settings sheet: its symbol and its title in the interface
// language, checked while it is the current theme.
OptionRow {
    id: root

    required property int theme
    required property string symbol
    required property string titleKey

    SymbolIcon {
        name: root.symbol
        size: Math.round(TextStyles.title3 * root.symbolScale)
        // Drawn in the symbol's own colours: the sun is yellow, the half circle and the moon
        // have none of their own and take the text colour.
        color: root.symbol === "sun.max.fill" ? SystemColors.yellow : ThemeColors.textPrimary
    }

    Text {
        objectName: "title"
        Layout.fillWidth: true
        // Looked up once: the sheet rebuilds itself when the language changes.
        text: LanguageManager.text(root.titleKey)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: TextStyles.roundedFamily
        font.pixelSize: TextStyles.body
        color: ThemeColors.textPrimary
    }
}
