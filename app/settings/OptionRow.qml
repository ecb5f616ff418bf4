import QtQuick
import QtQuick.Layouts
import Tarnello

// One choice of the settings sheet as a plain button: its leading content (a symbol or flag and
// a title), then a check mark at the trailing end while it is the chosen one, on a rounded card
// that stays the same whether chosen or not. A click anywhere on it runs `action`. Titles take
// the theme's text colour: the card takes the theme's background, and the desktop's own text
// colour on it would be white on white with the light theme on a dark desktop.
Item {
    id: root

    required property bool isSelected
    // The icon font leaves a sixth of each glyph's box empty around it, where the other
    // platform's symbols fill theirs: a symbol drawn at a text size is scaled up by this.
    readonly property real symbolScale: 1.2
    default property alias leading: leadingRow.data
    signal action()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: ThemeColors.cardBackground
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        RowLayout {
            id: leadingRow
            Layout.fillWidth: true
            spacing: 8
        }

        SymbolIcon {
            objectName: "checkmark"
            name: "checkmark"
            size: Math.round(TextStyles.body * root.symbolScale)
            color: ThemeColors.indigoAccent
            opacity: root.isSelected ? 1 : 0
            visible: opacity > 0
            // Taps take effect inside the default animation: the mark fades in and out.
            Behavior on opacity {
                EaseInOut { duration: 350 }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.action()
    }
}
