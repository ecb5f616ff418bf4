import QtQuick
import Tarnello

// One system action of the editor's picker: its symbol, title and colour from the table of
// system actions. A click asks for it to become the chosen one (`select`).
ActionTypeButton {
    id: root

    // The action's raw value ("lockScreen").
    required property string systemAction

    signal select()

    icon: SystemActions.iconName(systemAction)
    title: SystemActions.title(systemAction, LanguageManager.revision)
    color: SystemActions.color(systemAction, SystemColors.revision)
    onAction: root.select()
}
