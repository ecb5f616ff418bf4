import QtQuick
import Tarnello

// The dashboard card row at the top of a window of the main window's least size: 520 by 480,
// or wider when the row's cards need more. A magenta bar shows when the window drawn is
// narrower than that.
Item {
    id: root

    property var sceneState: ({})
    required property TipsViewModel tipsViewModel
    required property ModuleVisibilityManager visibilityManager

    DailyTipView {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 8
        tipsViewModel: root.tipsViewModel
        visibilityManager: root.visibilityManager
        onMinimumWidthChanged: console.info("DailyTipScene: least width", Math.ceil(Math.max(520, minimumWidth)))
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 6
        color: "#FF00FF"
        visible: root.width + 0.5 < Math.max(520, row.minimumWidth)
    }
}
