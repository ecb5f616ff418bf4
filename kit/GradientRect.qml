import QtQuick
import Tarnello

// A rounded rectangle filled with a linear gradient over `colors`, evenly spaced; diagonal
// (top-leading to bottom-trailing) unless `start` and `end` say otherwise, in item pixels.
GradientPaint {
    shape: GradientPaint.Box
}
