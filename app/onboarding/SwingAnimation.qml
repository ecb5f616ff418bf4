import QtQuick
import Tarnello

// An ease-in-out swing of `targetProperty` of `target` from `from` to `to` and back, `duration`
// each way, for ever once it runs; only the first swing waits `delay` milliseconds. The icons
// bind `running` to their isAnimating; the target keeps its resting value until then.
SequentialAnimation {
    id: root

    property QtObject target
    property string targetProperty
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
            target: root.target
            property: root.targetProperty
            from: root.from
            to: root.to
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Curves.easeInOutBezier
        }
        NumberAnimation {
            target: root.target
            property: root.targetProperty
            from: root.to
            to: root.from
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Curves.easeInOutBezier
        }
    }
}
