import QtQuick
import Tarnello

// An ease-in-out swing of a property from `from` to `to` and back, `duration` each way, for
// ever once it runs; only the first swing waits `delay` milliseconds. Used on a property
// (`SwingAnimation on scale { ... }`) with `running` bound to the icon's isAnimating.
SequentialAnimation {
    id: root

    property real from
    property real to
    property int duration
    property int delay: 0

    PauseAnimation {
        duration: root.delay
    }
    SequentialAnimation {
        loops: Animation.Infinite

        NumberAnimation {
            from: root.from
            to: root.to
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Curves.easeInOutBezier
        }
        NumberAnimation {
            from: root.to
            to: root.from
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Curves.easeInOutBezier
        }
    }
}
