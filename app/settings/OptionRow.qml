import QtQuick
import QtQuick.Layouts
import Tarnello

// One choice of the settings sheet as a plain button: its leading content (a symbol or flag and
// a title), then a check mark at the trailing end while it is the chosen one, on a rounded card
// that stays the same whether chosen or not. A click anywhere on it runs `action`. Titles take
// the theme's text colour: the card takes the theme's background, and the desktop's own text
// colour on it would be white on white with the light theme on a dark desktop.
Rectangle {
    id: root

    required property bool isSelected
    default property alias leading: leadingRow.data
    // The icon font leaves a sixth of each glyph's box empty around it, where the other
    // platform's symbols fill theirs: a symbol drawn at a text size is scaled up by this.
    readonly property real symbolScale: 1.2
    signal action()

    implicitWidth: leadingRow.implicitWidth + checkmark.width + 32
    implicitHeight: Math.max(leadingRow.implicitHeight, checkmark.height) + 16
    radius: 8
    color: ThemeColors.cardBackground

    RowLayout {
        id: leadingRow
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: checkmark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }

    Item {
        id: checkmark
        objectName: "checkmark"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(TextStyles.body * root.symbolScale)
        height: width
        opacity: root.isSelected ? 1 : 0
        visible: opacity > 0
        // Taps take effect inside the default animation: the mark fades in and out.
        Behavior on opacity {
            EaseInOut { duration: 350 }
        }

        // Made only while it shows: the sheet is made anew at each showing, and all but two of
        // its rows show no mark.
        Loader {
            anchors.fill: parent
            active: checkmark.visible
            sourceComponent: SymbolIcon {
                objectName: "checkmarkSymbol"
                name: "checkmark"
                size: parent ? parent.width : 0
                color: ThemeColors.indigoAccent
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.action()
    }
}
