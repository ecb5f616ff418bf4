import QtQuick
import Tarnello

// Ease-in-out over 0.2 s, the curve of hover changes.
NumberAnimation {
    id: root

    duration: Curves.hoverDuration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Curves.easeInOutBezier
}
