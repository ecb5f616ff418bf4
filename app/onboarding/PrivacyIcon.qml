pragma ComponentBehavior: Bound

import QtQuick
import Tarnello

// The privacy page's artwork: a shield with a lock in it, and three rings around them that
// pulse one after another (each 0.9 to 1.0 and back over 2 s, 0.3 s after the one inside it).
Item {
    id: root

    property color color: "transparent"
    // Turns true when the icon comes on screen and stays true; every animation runs from then on.
    property bool isAnimating: false

    implicitWidth: 120
    implicitHeight: 120

    Component.onCompleted: isAnimating = true

    // One clock for the three rings, so that they step in the same frames.
    EndlessMotion {
        id: motion
        running: root.isAnimating
    }

    SymbolIcon {
        anchors.centerIn: parent
        name: "shield.fill"
        size: 70
        color: SystemColors.withOpacity(root.color, 0.2)
    }

    // The icon font has only a filled shield: its outline is the glyph less a smaller copy of
    // itself, so the edge lies exactly on the filled shield behind it.
    GradientPaint {
        id: shieldOutline
        anchors.centerIn: parent
        width: 70
        height: 70
        shape: GradientPaint.Label
        text: SymbolTable.glyph("shield")
        font.family: SymbolTable.fontFamily
        font.pixelSize: 70
        hollowScale: Qt.size(0.84, 0.87)
        colors: [root.color]
    }

    SymbolIcon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 5
        name: "lock.fill"
        size: 30
        color: root.color
    }

    Repeater {
        model: 3

        Rectangle {
            id: ring

            required property int index

            objectName: "privacyRing" + index
            anchors.centerIn: parent
            width: 90 + 15 * index
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: SystemColors.withOpacity(root.color, 0.3 - 0.08 * index)
            scale: motion.backAndForth(0.9, 1.0, 2, 0.3 * ring.index)
        }
    }
}
