pragma ComponentBehavior: Bound
import QtQuick
import Tarnello

// A shortcut's keys as chips side by side, in stored order. When the line is narrower than all
// of them, the keys that do not fit give way to one "…" chip: a chip is drawn whole or not at
// all, never cut. `joined` puts a "+" before every chip after the first and gives each a soft
// shadow (the main window's rows); the list sheet's rows show bare chips.
Item {
    id: root

    required property var keys
    property bool joined: false
    readonly property real spacing: 4

    // The chips' own widths, as made (each one's "+" included): the line follows them as they
    // are made and as their fonts settle.
    property int madeChips: 0
    readonly property var chipWidths: {
        const widths = []
        for (let i = 0; i < madeChips; ++i) {
            const chip = chips.itemAt(i)
            widths.push(chip ? chip.implicitWidth : 0)
        }
        return widths
    }
    readonly property int shownCount: ShortcutPresentation.fittingKeyCount(chipWidths, spacing,
                                                                          ellipsis.implicitWidth, width)
    readonly property bool elided: shownCount < madeChips
    // How wide what is shown is (the ellipsis included).
    readonly property real shownWidth: line.implicitWidth

    // As wide as all the keys, whatever is shown of them.
    implicitWidth: chipWidths.reduce((sum, w, i) => sum + w + (i > 0 ? root.spacing : 0), 0)
    implicitHeight: line.implicitHeight

    Row {
        id: line
        objectName: "keyChipLine"
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.spacing

        Repeater {
            id: chips
            model: root.keys
            // Counted one by one: the count is the model's before its items are all made.
            onItemAdded: root.madeChips++
            onItemRemoved: root.madeChips--
            // Its width is worked out from its parts, not laid out by a Row: a hidden Row
            // measures nothing, and the line needs every chip's width to choose what to show.
            delegate: Item {
                id: keyItem
                required property int index
                required property string modelData
                readonly property bool joinedHere: root.joined && index > 0
                visible: index < root.shownCount
                implicitWidth: (joinedHere ? plus.implicitWidth + root.spacing : 0) + chip.implicitWidth
                implicitHeight: chip.implicitHeight

                Text {
                    id: plus
                    anchors.verticalCenter: parent.verticalCenter
                    visible: keyItem.joinedHere
                    text: "+"
                    font.family: TextStyles.family
                    font.pixelSize: TextStyles.caption
                    color: SystemColors.secondaryLabel
                }
                Shadow {
                    visible: root.joined
                    anchors.fill: chip
                    target: chip
                    look: Shadows.keyCap
                }
                KeyChip {
                    id: chip
                    objectName: "keyChip"
                    x: keyItem.joinedHere ? plus.implicitWidth + root.spacing : 0
                    keyName: keyItem.modelData
                }
            }
        }

        // Where the keys that give way stand.
        KeyChip {
            id: ellipsis
            objectName: "keyChipEllipsis"
            visible: root.elided
            keyName: "…"
        }
    }
}
