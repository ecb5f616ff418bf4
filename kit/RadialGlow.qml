import QtQuick
import Qt5Compat.GraphicalEffects

// A soft glow: a radial gradient from `color` at the centre to transparent at the edge.
RadialGradient {
    id: root

    property color color: "white"

    gradient: Gradient {
        GradientStop { position: 0.0; color: root.color }
        GradientStop { position: 0.5; color: "transparent" }
    }
}
