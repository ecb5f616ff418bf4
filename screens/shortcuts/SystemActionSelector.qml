pragma ComponentBehavior: Bound

import QtQuick
import Tarnello

// The editor's picker of a system action: the common and the media actions, each group under
// its title as a grid of as many columns of at least 120 points as the width holds. A click on
// an action makes it the form's system action, and nothing else. The selection is the view
// model's: an action the picker does not offer leaves every button unselected.
Column {
    id: root

    required property ShortcutViewModel viewModel
    // The group titles are looked up once, when the picker is made.
    readonly property var actionCategories: SystemActions.categories()
    readonly property int columns: SystemActions.columnCount(width, minimumColumnWidth, gridSpacing)
    readonly property real minimumColumnWidth: 120
    readonly property real gridSpacing: 12

    spacing: 16

    Repeater {
        model: root.actionCategories

        delegate: Column {
            id: section

            required property var modelData

            width: root.width
            spacing: 12

            Text {
                x: 4
                width: parent.width - 8
                text: section.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.subheadline
                color: SystemColors.label
            }

            Grid {
                id: grid
                objectName: "systemActionGrid"
                width: parent.width
                columns: root.columns
                columnSpacing: root.gridSpacing
                rowSpacing: root.gridSpacing
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

                Repeater {
                    model: section.modelData.actions

                    delegate: SystemActionButton {
                        required property string modelData

                        objectName: "systemAction-" + modelData
                        width: grid.cellWidth
                        systemAction: modelData
                        isSelected: root.viewModel.selectedSystemAction === modelData
                        onSelect: root.viewModel.selectedSystemAction = modelData
                    }
                }
            }
        }
    }
}
