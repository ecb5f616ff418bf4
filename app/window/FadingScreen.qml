import QtQuick
import Tarnello

// One screen of the window's root switch, around what makes it: the screen is made
// when it is to be shown, faded in, faded out when another takes its place and then let go.
Item {
    id: root

    property bool shown: false
    // Whether the screen exists: while it is shown and while it fades out.
    readonly property bool live: shown || opacity > 0

    anchors.fill: parent
    opacity: shown ? 1 : 0
    visible: opacity > 0
    z: shown ? 1 : 0

    Behavior on opacity {
        NumberAnimation {
            // The default ease-in-out: 0.35 s.
            duration: 350
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Curves.easeInOutBezier
        }
    }
}
