import QtQuick
import Tarnello

// One tip card with a tip and a scale handed in by the test.
Item {
    id: root

    required property var tip
    property real scaleFactor: 1.0

    TipCardView {
        objectName: "tipCardView"
        width: 300 * root.scaleFactor
        height: 300 * root.scaleFactor
        tip: root.tip
        scaleFactor: root.scaleFactor
    }
}
