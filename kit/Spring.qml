import QtQuick
import Tarnello

// A number animation that moves like a spring of `response` seconds and damping `damping`
// (see Curves): (0.3, 0.7) by default.
NumberAnimation {
    id: root

    property real response: 0.3
    property real damping: 0.7

    duration: Curves.springDuration(response, damping)
    easing.type: damping >= 1 ? Easing.OutCubic : Easing.OutBack
    easing.overshoot: damping >= 1 ? 0 : (damping >= 0.8 ? Curves.gentleOvershoot : Curves.snappyOvershoot)
}
