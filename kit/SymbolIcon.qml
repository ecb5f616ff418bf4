import QtQuick
import Tarnello

// One symbol of the screens by its name ("keyboard.macwindow"), drawn from the icon font. A name
// the table lacks shows a visible placeholder, never nothing. With two or more `gradient`
// colours the glyph is filled with a diagonal gradient (top-leading to bottom-trailing).
Item {
    id: root

    property string name
    property real size: 17
    property color color: SystemColors.label
    property var gradient: []

    readonly property string glyph: SymbolTable.glyph(name)
    readonly property bool mapped: glyph.length > 0

    implicitWidth: size
    implicitHeight: size

    Text {
        id: glyphText
        anchors.centerIn: parent
        visible: root.mapped && root.gradient.length < 2
        text: root.glyph
        textFormat: Text.PlainText
        font.family: SymbolTable.fontFamily
        font.pixelSize: root.size
        color: root.color
        renderType: Text.QtRendering
    }

    GradientPaint {
        anchors.fill: glyphText
        visible: root.mapped && root.gradient.length >= 2
        shape: GradientPaint.Label
        text: root.glyph
        font: glyphText.font
        colors: root.gradient.length >= 2 ? [root.gradient[0], root.gradient[root.gradient.length - 1]] : []
    }

    // Unmapped: a dashed magenta square with a question mark, so a missing symbol is seen.
    Rectangle {
        anchors.fill: parent
        visible: !root.mapped
        color: "transparent"
        border.color: "#FF00FF"
        border.width: 1
        Text {
            anchors.centerIn: parent
            text: "?"
            color: "#FF00FF"
            font.pixelSize: Math.max(6, root.size * 0.6)
        }
    }
}
