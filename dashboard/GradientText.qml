import QtQuick
import Tarnello

// A single-line text painted with a linear gradient over `colors`, from `start` to `end` given
// as unit points of the text's box (top-leading to bottom-trailing unless said otherwise).
// Lines are 1.2 times the font size high, the desktop font's own line height the card sizes
// were made for (Noto Sans would take 1.36, and the cards would not hold their content).
GradientPaint {
    id: root

    property point unitStart: Qt.point(0, 0)
    property point unitEnd: Qt.point(1, 1)

    shape: GradientPaint.Label
    font.family: TextStyles.roundedFamily
    lineHeight: Math.ceil(font.pixelSize * 1.2)
    start: Qt.point(unitStart.x * width, unitStart.y * height)
    end: Qt.point(unitEnd.x * width, unitEnd.y * height)
}
