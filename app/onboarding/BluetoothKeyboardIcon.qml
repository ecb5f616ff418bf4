pragma ComponentBehavior: Bound

import QtQuick
import Tarnello

// The Bluetooth page's artwork: a small keyboard, a bolt badge above it that swings between
// -10 and +10 degrees over 1.5 s, and three rings below that brighten and dim together
// (half to full opacity and back over 2 s).
Item {
    id: root

    property color color: "transparent"
    // Turns true when the icon comes on screen and stays true; every animation runs from then on.
    property bool isAnimating: false

    implicitWidth: 80
    implicitHeight: 80

    Component.onCompleted: isAnimating = true

    EndlessMotion {
        id: motion
        running: root.isAnimating
    }

    Rectangle {
        anchors.centerIn: parent
        width: 70
        height: 40
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: root.color
    }

    Row {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -5
        spacing: 4

        Repeater {
            model: 4

            Rectangle {
                width: 8
                height: 8
                radius: 2
                color: root.color
            }
        }
    }

    // The badge sits 30 above the centre; turning this layer about the icon's centre swings it.
    Item {
        id: boltSwing
        objectName: "bluetoothBoltSwing"
        anchors.fill: parent
        rotation: motion.backAndForth(-10, 10, 1.5)

        SymbolIcon {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -30
            name: "bolt.horizontal.circle.fill"
            size: 24
            color: root.color
        }
    }

    Item {
        id: rings
        objectName: "bluetoothRings"
        anchors.fill: parent
        opacity: motion.backAndForth(0.5, 1.0, 2)

        Repeater {
            model: 3

            Rectangle {
                required property int index

                anchors.centerIn: parent
                anchors.verticalCenterOffset: 10
                width: 50 + 15 * index
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1.5
                border.color: SystemColors.withOpacity(root.color, 0.6 - 0.15 * index)
            }
        }
    }
}
