import QtQuick
import Tarnello

// The card row with the objects handed in by the test, made anew at every language change as
// the main window makes its content anew.
Item {
    id: root

    required property TipsViewModel tipsViewModel
    required property ModuleVisibilityManager visibilityManager
    property bool shown: true
    readonly property DailyTipView row: loader.item as DailyTipView

    Loader {
        id: loader
        objectName: "rowLoader"
        anchors.left: parent.left
        anchors.right: parent.right
        active: root.shown
        sourceComponent: DailyTipView {
            objectName: "dailyTipView"
            tipsViewModel: root.tipsViewModel
            visibilityManager: root.visibilityManager
        }
    }

    Connections {
        target: LanguageManager
        function onRevisionChanged() {
            loader.active = false
            loader.active = Qt.binding(() => root.shown)
        }
    }
}
