import QtQuick
import QtQuick.Layouts
import Tarnello

// A section of the main window as a rounded card: its content in a leading-aligned column
// (spacing 8) as wide as the card, in the kit's card frame, padded 8 above and below and 20 at
// the sides. The card follows the desktop's light or dark appearance, never the colour theme,
// and adds no inner padding.
Item {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 16

    CardFrame {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 8
        anchors.bottomMargin: 8
    }

    ColumnLayout {
        id: column
        anchors.fill: frame
        spacing: 8
    }
}
