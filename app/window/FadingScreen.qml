import QtQuick
import Tarnello

// One screen of the window's root switch: made when it is to be shown, faded in, faded out when
// another takes its place and then let go.
Loader {
    id: root

    property bool shown: false

    anchors.fill: parent
    active: shown || opacity > 0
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
