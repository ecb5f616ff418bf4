pragma ComponentBehavior: Bound

import QtQuick
import Tarnello

// The permission page's artwork: the accessibility figure on a soft disc, a gear that circles
// it once every 10 s, and a ring that breathes (1.0 to 1.1 and back over 1.5 s).
Item {
    id: root

    property color color: "transparent"
    // Turns true when the icon comes on screen and stays true; every animation runs from then on.
    property bool isAnimating: false

    implicitWidth: 100
    implicitHeight: 100

    Component.onCompleted: isAnimating = true

    EndlessMotion {
        id: motion
        running: root.isAnimating
    }

    Rectangle {
        anchors.centerIn: parent
        width: 80
        height: 80
        radius: 40
        color: SystemColors.withOpacity(root.color, 0.1)
    }

    SymbolIcon {
        anchors.centerIn: parent
        name: "accessibility"
        size: 40
        color: root.color
    }

    // The gear sits 30 right and 30 down of the centre; turning this layer about the icon's
    // centre carries it round the figure.
    Item {
        id: gearOrbit
        objectName: "accessibilityGearOrbit"
        anchors.fill: parent
        rotation: motion.turn(0, 360, 10)

        SymbolIcon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 30
            anchors.verticalCenterOffset: 30
            name: "gearshape"
            size: 20
            color: root.color
        }
    }

    Rectangle {
        id: ring
        objectName: "accessibilityRing"
        anchors.centerIn: parent
        width: 100
        height: 100
        radius: 50
        color: "transparent"
        border.width: 2
        border.color: SystemColors.withOpacity(root.color, 0.5)
        scale: motion.backAndForth(1.0, 1.1, 1.5)
    }
}
