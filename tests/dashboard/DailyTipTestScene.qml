pragma ComponentBehavior: Bound
import QtQuick
import Tarnello

// The card row with the objects handed in by the test, made anew at every language change as
// the main window makes its content anew.
Item {
    id: root

    required property TipsViewModel tipsViewModel
    required property ModuleVisibilityManager visibilityManager
    property bool shown: true
    property int generation: 0
    // The row made last.
    property DailyTipView row: null

    Repeater {
        model: root.shown ? [root.generation] : []
        onItemAdded: (index, item) => root.row = item as DailyTipView
        delegate: DailyTipView {
            objectName: "dailyTipView"
            width: root.width
            tipsViewModel: root.tipsViewModel
            visibilityManager: root.visibilityManager
        }
    }

    Connections {
        target: LanguageManager
        function onRevisionChanged() { root.generation += 1 }
    }
}
