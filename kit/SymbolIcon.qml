import QtQuick
import Tarnello

// One symbol of the screens by its name ("keyboard.macwindow"), drawn from the icon font. A name
// the table lacks shows a visible placeholder, never nothing; no name draws nothing. With two or more `gradient`
// colours the glyph is filled with a diagonal gradient (top-leading to bottom-trailing).
Item {
    id: root

    property string name
    property real size: 17
    property color color: SystemColors.label
    property var gradient: []

    readonly property string glyph: SymbolTable.glyph(name)
    readonly property bool mapped: glyph.length > 0
    readonly property bool missing: name.length > 0 && !mapped

    implicitWidth: size
    implicitHeight: size

    // One text draws the glyph, or the placeholder's question mark. An icon of a single colour
    // is the text alone: the gradient's painted twin and the placeholder's frame are made only
    // for the icons that show them (each text would load a face of its own size).
    Text {
        id: glyphText
        objectName: "symbolGlyph"
        anchors.centerIn: parent
        visible: !root.mapped || root.gradient.length < 2
        text: root.missing ? "?" : root.glyph
        textFormat: Text.PlainText
        font.family: root.missing ? TextStyles.family : SymbolTable.fontFamily
        font.pixelSize: root.missing ? Math.max(6, root.size * 0.6) : root.size
        color: root.missing ? "#FF00FF" : root.color
        renderType: Text.QtRendering
    }

    Loader {
        anchors.fill: glyphText
        active: root.mapped && root.gradient.length >= 2
        // A bound component would make nothing in Qt 6.4, so qmllint cannot follow these lookups.
        sourceComponent: GradientPaint {
            shape: GradientPaint.Label
            text: root.glyph // qmllint disable
            font: glyphText.font // qmllint disable
            colors: [root.gradient[0], root.gradient[root.gradient.length - 1]] // qmllint disable
        }
    }

    // Unmapped: a dashed magenta square around the question mark, so a missing symbol is seen.
    Loader {
        anchors.fill: parent
        active: root.missing
        sourceComponent: Rectangle {
            objectName: "symbolPlaceholderFrame"
            color: "transparent"
            border.color: "#FF00FF"
            border.width: 1
        }
    }
}
