import QtQuick
import Tarnello

// The shadow of `target`, drawn behind it: place it before the target, with the same geometry.
// `blur` is the shadow's radius in points; the shadow draws the target's shape only. A rounded
// rectangle (an item with a `radius`, filled) casts its shadow from a stretched picture of the
// blur, which costs no effect pass; any other shape goes through the blur effect.
Item {
    id: root

    property Item target
    property real blur: 8
    property real horizontalOffset: 0
    property real verticalOffset: 0
    property color color: "black"

    // The target as whatever it is: a rounded rectangle has a radius and maybe a fill.
    readonly property var shape: target
    readonly property bool rounded: shape !== null && shape.radius !== undefined
        && (shape.color === undefined || shape.color.a > 0)
    // A see-through fill casts a fainter shadow, as its blurred picture would.
    readonly property real fillAlpha: rounded && shape.color !== undefined ? shape.color.a : 1

    RoundedShadow {
        anchors.fill: parent
        visible: root.rounded
        radius: root.rounded ? root.shape.radius : 0
        blur: root.blur
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * root.fillAlpha)
        horizontalOffset: root.horizontalOffset
        verticalOffset: root.verticalOffset
    }

    Loader {
        anchors.fill: parent
        active: !root.rounded && root.target !== null
        Component.onCompleted: setSource("ShadowBlur.qml", { shadow: root })
    }
}
