import QtQuick
import Tarnello

// The shadow of `target`, drawn behind it: place it before the target, with the same geometry.
// `blur` is the shadow's radius in points; the shadow draws the target's shape only. A rounded
// rectangle (an item with a `radius`, filled) casts its shadow from a stretched picture of the
// blur, a symbol the blurred shape of its glyph, any other item the shadow of its box.
// `look` is one of the named looks of `Shadows`; `magnification` scales it with a scaled card.
RoundedShadow {
    id: root

    property Item target
    property var look: Shadows.card
    property real magnification: 1

    // The target as whatever it is: a rounded rectangle has a radius and maybe a fill, a
    // symbol its glyph.
    readonly property var shape: target
    readonly property bool ofGlyph: shape !== null && shape.glyph !== undefined
    readonly property bool rounded: shape !== null && !ofGlyph && shape.radius !== undefined
        && (shape.color === undefined || shape.color.a > 0)

    visible: target !== null
    blur: look.blur * magnification
    verticalOffset: look.offset * magnification
    color: Qt.rgba(0, 0, 0, SystemColors.isDark && look.darkOpacity !== undefined ? look.darkOpacity : look.opacity)
    radius: rounded ? shape.radius : 0
    // A see-through fill casts a fainter shadow, as its blurred picture would.
    fillOpacity: rounded && shape.color !== undefined ? shape.color.a : 1
    glyph: ofGlyph ? shape.glyph : ""
    glyphFont.family: SymbolTable.fontFamily
    glyphFont.pixelSize: ofGlyph ? shape.size : 12
}
