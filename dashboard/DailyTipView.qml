import QtQuick
import QtQuick.Layouts
import Tarnello

// The dashboard card row: the module switches at the top right, and under them the tip card,
// the month calendar and the clock card, each while its switch is on. The fewer cards, the
// larger each: one card is drawn at 1.3 times its size, two at 1.15, three at 1.0, all at the
// same height. The row's time state (the clock's time, renewed every second, and the selected
// date) lives and dies with the row.
//
// No card is ever clipped or overlapped: each is at least as wide as its fixed-size content
// needs at its scale, and `minimumWidth` is what the row then needs across, which the window
// takes as its least width.
Item {
    id: root

    required property TipsViewModel tipsViewModel
    required property ModuleVisibilityManager visibilityManager

    readonly property DailyTipViewState rowState: DailyTipViewState {}
    readonly property int visibleCardCount: rowState.visibleCardCount(visibilityManager.showCalendar, visibilityManager.showDailyTip, visibilityManager.showClock)
    readonly property real scaleFactor: rowState.scaleFactor(visibleCardCount)
    readonly property real cardHeight: rowState.cardHeight(visibleCardCount)

    readonly property var shownCards: [tipCard, calendarCard, clockCard].filter(card => card.active)
    readonly property real cardSpacing: 35
    readonly property real minimumWidth: {
        let width = 40 + 40 + Math.max(0, shownCards.length - 1) * cardSpacing
        for (const card of shownCards)
            width += card.item ? card.item.minimumWidth : 0
        return Math.max(width, switches.implicitWidth + 44)
    }
    readonly property var cardWidths: rowState.cardWidths(cards.width - 40 - Math.max(0, shownCards.length - 1) * cardSpacing,
                                                          shownCards.map(card => card.item ? card.item.minimumWidth : 0))

    function widthOf(card) {
        const at = shownCards.indexOf(card)
        return at >= 0 && at < cardWidths.length ? cardWidths[at] : 0
    }

    implicitWidth: minimumWidth
    implicitHeight: box.implicitHeight

    Card {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        Item {
            objectName: "switchesLine"
            Layout.fillWidth: true
            implicitHeight: switches.implicitHeight + 4
            ModuleManagerView {
                id: switches
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.top: parent.top
                anchors.topMargin: 4
                visibilityManager: root.visibilityManager
            }
        }

        Item {
            id: cards
            objectName: "cardsLine"
            Layout.fillWidth: true
            implicitHeight: root.shownCards.length > 0 ? root.cardHeight + 16 : 16

            Row {
                x: 20
                y: 8
                spacing: root.cardSpacing

                Loader {
                    id: tipCard
                    objectName: "tipCard"
                    active: root.visibilityManager.showDailyTip
                    visible: active
                    width: root.widthOf(tipCard)
                    height: root.cardHeight
                    sourceComponent: TipCardView {
                        tip: root.tipsViewModel.currentTip
                        scaleFactor: root.scaleFactor
                    }
                }
                Loader {
                    id: calendarCard
                    objectName: "calendarCard"
                    active: root.visibilityManager.showCalendar
                    visible: active
                    width: root.widthOf(calendarCard)
                    height: root.cardHeight
                    sourceComponent: CalendarCardView {
                        rowState: root.rowState
                        scaleFactor: root.scaleFactor
                    }
                }
                Loader {
                    id: clockCard
                    objectName: "clockCard"
                    active: root.visibilityManager.showClock
                    visible: active
                    width: root.widthOf(clockCard)
                    height: root.cardHeight
                    sourceComponent: TimeCardView {
                        currentTime: root.rowState.currentTime
                        scaleFactor: root.scaleFactor
                    }
                }
            }
        }
    }
}
