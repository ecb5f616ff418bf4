import QtQuick
import QtQuick.Controls
import Tarnello

// What the main view scrolls: the header, the dashboard card, the shortcut card with one row
// per stored shortcut (or the empty state), the statistics card and the footer. The rows are
// the list's own, made only where they are seen, so a long list opens as fast as a short one;
// the cards around them are drawn behind the rows, from the end of the header to the start of
// the footer. The main view makes it anew at every language change.
// The header, the rows and the footer reach the list by its id. The list cannot bind its
// components to this file's scope (Qt 6.4 makes no header or footer from a bound component),
// so qmllint cannot follow those lookups:
// qmllint disable unqualified
ListView {
    id: root

    required property MainWindowModel main
    readonly property ShortcutViewModel shortcuts: main.shortcutViewModel
    readonly property bool hasShortcuts: count > 0
    // The header and the footer as made, with the card edges they report.
    readonly property var headerPart: headerItem
    readonly property var footerPart: footerItem
    // The least width the content needs: the dashboard's cards side by side.
    readonly property real minimumWidth: headerPart ? headerPart.minimumWidth : 0

    // From the window's edge to a row: the content's side padding, the card's inset, its
    // padding, the list block's padding and the rows' own.
    readonly property real cardInset: 16 + 20
    readonly property real blockInset: cardInset + 14 + 20
    readonly property real rowInset: blockInset + 16

    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
    }

    model: ShortcutListModel {
        id: rows
    }

    header: Column {
        id: top
        width: root.width
        spacing: 16
        // What the dashboard's cards need across, with the paddings around them.
        readonly property real minimumWidth: dashboard.minimumWidth + 32
        // Where the shortcut card and its list block start, in the header's coordinates.
        readonly property real cardTop: shortcutCardTop.y + 8
        readonly property real blockTop: shortcutCardTop.y + shortcutCardTop.blockTop

        MainHeader {
            x: 16
            width: parent.width - 32
            model: root.main
        }

        DailyTipView {
            id: dashboard
            objectName: "dashboardCard"
            x: 16
            width: parent.width - 32
            tipsViewModel: root.main.tipsViewModel
            visibilityManager: root.main.moduleVisibilityManager
        }

        ShortcutCardTop {
            id: shortcutCardTop
            width: parent.width
            main: root.main
            hasShortcuts: root.hasShortcuts
            count: root.count
        }
    }

    delegate: Item {
        id: rowItem
        required property string shortcutId
        required property var keys
        required property string actionType
        required property string path
        required property string url
        required property string systemActionType
        // The row's height when it is not leaving.
        readonly property real naturalHeight: row.implicitHeight + 16

        width: ListView.view.width
        implicitHeight: naturalHeight

        Rectangle {
            x: root.rowInset
            width: parent.width - 2 * root.rowInset
            height: rowItem.naturalHeight
            radius: 10
            color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.05)
        }

        ShortcutRow {
            id: row
            x: root.rowInset + 16
            y: 8
            width: parent.width - 2 * root.rowInset - 32
            shortcutId: rowItem.shortcutId
            keys: rowItem.keys
            actionType: rowItem.actionType
            path: rowItem.path
            url: rowItem.url
            systemActionType: rowItem.systemActionType
            viewModel: root.shortcuts
        }

        // A row that leaves stays in the list while it fades and scales to 0.95 and its place
        // closes with the spring of the list's count: the rows below, the card's end and
        // everything under the card follow its place, and the row is clipped to it, so it never
        // draws outside its card. (A remove transition would let the card shrink at once, the
        // fading row still drawn over what lies below the card.)
        ListView.onRemove: leaving.start()
        SequentialAnimation {
            id: leaving
            PropertyAction { target: rowItem; property: "ListView.delayRemove"; value: true }
            PropertyAction { target: rowItem; property: "clip"; value: true }
            ParallelAnimation {
                NumberAnimation { target: rowItem; property: "opacity"; to: 0; duration: Curves.snappyDuration }
                NumberAnimation { target: rowItem; property: "scale"; to: 0.95; duration: Curves.snappyDuration }
                // No overshoot: the place closes, it does not turn inside out.
                NumberAnimation {
                    target: rowItem
                    property: "implicitHeight"
                    to: 0
                    duration: Curves.snappyDuration
                    easing.type: Easing.OutCubic
                }
            }
            PropertyAction { target: rowItem; property: "ListView.delayRemove"; value: false }
        }
    }

    // A row added fades and scales from 0.95 about its centre; the others move with the spring
    // of the list's count.
    add: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Curves.snappyDuration }
        NumberAnimation { property: "scale"; from: 0.95; to: 1; duration: Curves.snappyDuration }
    }
    displaced: Transition {
        NumberAnimation {
            property: "y"
            duration: Curves.snappyDuration
            easing.type: Easing.OutBack
            easing.overshoot: Curves.snappyOvershoot
        }
    }

    footer: Column {
        width: root.width
        spacing: 16
        // Where the shortcut card and its list block end, in the footer's coordinates.
        readonly property real blockBottom: root.hasShortcuts ? 16 : 0
        readonly property real cardBottom: blockBottom + 14 + 8

        Item {
            width: parent.width
            height: parent.cardBottom
        }

        // The statistics card, there only while its switch is on. It is made in the turns after
        // the window has drawn, so that the first frame does not wait for it: below the rows it
        // is seldom seen at once.
        // Hidden while off: a Loader keeps its last item's height after it lets the item go, and
        // the column leaves out only what it does not show.
        Loader {
            x: 16
            width: root.width - 32
            active: root.main.moduleVisibilityManager.showShortcutStats
            visible: active
            asynchronous: true
            sourceComponent: ShortcutStatsView {
                objectName: "statsCard"
            }
        }

        Item {
            width: parent.width
            height: 20
        }

        Item {
            width: parent.width
            height: logo.implicitHeight + 24

            LogoFooterView {
                id: logo
                objectName: "mainFooter"
                y: 8
                width: parent.width
            }
        }
    }

    // The shortcut card and its list block behind the rows.
    CardFrame {
        objectName: "shortcutCardFrame"
        flatHairline: true
        parent: root.contentItem
        z: -2
        x: root.cardInset
        width: root.width - 2 * root.cardInset
        y: root.headerPart ? root.headerPart.y + root.headerPart.cardTop : 0
        height: root.footerPart ? root.footerPart.y + root.footerPart.cardBottom - 8 - y : 0
    }
    CardFrame {
        objectName: "listBlockFrame"
        flatHairline: true
        parent: root.contentItem
        z: -1
        visible: root.hasShortcuts
        x: root.blockInset
        width: root.width - 2 * root.blockInset
        // The desktop's material, as the rows on it take the desktop's colours.
        fill: SystemColors.withOpacity(SystemColors.controlBackground, 0.85)
        y: root.headerPart ? root.headerPart.y + root.headerPart.blockTop : 0
        height: root.footerPart ? root.footerPart.y + root.footerPart.blockBottom - y : 0
    }
}
