import QtQuick
import Tarnello

// The framework's default timing of the screens' fades: ease-in-out over 0.35 s.
NumberAnimation {
    duration: 350
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Curves.easeInOutBezier
}
