import QtQuick
import QtQuick.Layouts
import Tarnello

// A section of the main window as a rounded card: its content in a leading-aligned column
// (spacing 8) as wide as the card, on the desktop's window background, with a soft shadow and a
// purple-to-blue hairline, padded 8 above and below and 20 at the sides. The card follows the
// desktop's light or dark appearance, never the colour theme, and adds no inner padding.
Item {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 16

    Shadow {
        anchors.fill: background
        target: background
        blur: 8
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        radius: 16
        color: SystemColors.windowBackground
    }

    GradientStroke {
        anchors.fill: background
        radius: 16
        lineWidth: 1
        colors: [SystemColors.withOpacity(SystemColors.purple, 0.3), SystemColors.withOpacity(SystemColors.blue, 0.2)]
    }

    ColumnLayout {
        id: column
        anchors.fill: background
        spacing: 8
    }
}
