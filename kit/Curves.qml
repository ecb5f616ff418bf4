pragma Singleton
import QtQuick

// The animation curves of the screens. A spring of response r and damping d is drawn as an
// eased animation that lasts as long as the spring takes to settle (to within 0.1 %) and
// overshoots as far: Easing.OutBack with the overshoot parameter s overshoots by
// 4s³ / (27 (s + 1)²), so s is chosen for the spring's overshoot exp(-dπ / √(1 - d²)).
QtObject {
    id: root

    // Spring (response 0.3, damping 0.7): about 0.47 s, 4.6 % overshoot.
    readonly property int snappyDuration: 470
    readonly property real snappyOvershoot: 1.115
    // Spring (response 0.6, damping 0.8): about 0.83 s, 1.5 % overshoot.
    readonly property int gentleDuration: 830
    readonly property real gentleOvershoot: 0.65
    // Spring (response 0.5, damping 1.0): about 0.73 s, no overshoot.
    readonly property int smoothDuration: 730
    // Ease-in-out, cubic Bezier [0.42, 0, 0.58, 1]; hovers use it over 0.2 s.
    readonly property var easeInOutBezier: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
    readonly property int hoverDuration: 200

    // Endless motions are stepped by a timer at this rate rather than by Qt Quick's animations,
    // which step at the display's rate: an endless one would redraw the window 60 times a second
    // for as long as it is shown. A slow swing or pulse reads as smooth at far fewer frames.
    readonly property int endlessMotionFrameInterval: 100

    // An endless back-and-forth from `from` to `to` and back, `leg` seconds each way, at `time`
    // seconds after its start (at `from` before it). Eased in and out each way: quadratically
    // (Easing.InOutQuad, the default) or by the ease-in-out Bezier curve (Easing.BezierSpline).
    function backAndForth(time, leg, from, to, easing = Easing.InOutQuad) {
        if (time <= 0)
            return from
        const u = (time / leg) % 2
        const p = u <= 1 ? u : 2 - u
        const eased = easing === Easing.BezierSpline ? easeInOut(p)
                                                     : (p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p))
        return from + (to - from) * eased
    }

    // The ease-in-out Bezier curve at progress `p`: its x rises with its parameter, so halving
    // the parameter's interval finds the point at x = p well within a thousandth.
    function easeInOut(p) {
        const c = easeInOutBezier
        let lo = 0
        let hi = 1
        for (let i = 0; i < 20; ++i) {
            const t = (lo + hi) / 2
            const x = 3 * (1 - t) * (1 - t) * t * c[0] + 3 * (1 - t) * t * t * c[2] + t * t * t
            if (x < p)
                lo = t
            else
                hi = t
        }
        const t = (lo + hi) / 2
        return 3 * (1 - t) * (1 - t) * t * c[1] + 3 * (1 - t) * t * t * c[3] + t * t * t
    }

    // Settling time in milliseconds of a spring of `response` seconds and damping `damping`.
    function springDuration(response, damping) {
        const omega = 2 * Math.PI / response
        if (damping >= 1)
            return Math.round(1000 * 9.2 / omega)
        return Math.round(1000 * Math.log(1000) / (damping * omega))
    }
}
