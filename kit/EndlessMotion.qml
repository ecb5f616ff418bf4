import QtQuick
import Tarnello

// The clock of a view's endless motions. Qt Quick's animations step at the display's rate, so an
// endless one would redraw the window 60 times a second for as long as it is shown; this steps
// at the kit's bounded rate instead, and each value is computed from the time since the motion
// began, so a late step never slows a motion down. The motions of one view share one clock and
// therefore change in the same frame. Until it first runs every value is at its start; stopped,
// it keeps its time and goes on from there when it runs again.
Timer {
    id: root

    // Seconds since the motion began, counting only while it runs.
    property real seconds: 0
    property double startedAt: 0

    // From `from` to `to` and back, `leg` seconds each way, after `delay` seconds at `from`;
    // eased in and out each way with `easing` (the kit's ease-in-out curve unless told).
    function backAndForth(from, to, leg, delay = 0, easing = Easing.BezierSpline) {
        return Curves.backAndForth(seconds - delay, leg, from, to, easing)
    }

    // From `from` to `to` in `period` seconds at an even pace, then again from `from`.
    function turn(from, to, period) {
        return from + (to - from) * ((seconds / period) % 1)
    }

    function begin() {
        startedAt = Date.now() - seconds * 1000
    }

    interval: Curves.endlessMotionFrameInterval
    repeat: true
    onRunningChanged: {
        if (running)
            begin()
    }
    Component.onCompleted: {
        if (running)
            begin()
    }
    onTriggered: {
        // A wall clock set back would run the motion backwards: it holds still for this step.
        if (Date.now() < startedAt + seconds * 1000)
            begin()
        seconds = (Date.now() - startedAt) / 1000
    }
}
