pragma ComponentBehavior: Bound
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
// takes as its least width. Each card also tells the width its texts need to show whole
// (`wantedWidth`), which the row gives it first when it can.
Item {
    id: root

    required property TipsViewModel tipsViewModel
    required property ModuleVisibilityManager visibilityManager

    readonly property DailyTipViewState rowState: DailyTipViewState {}
    readonly property int visibleCardCount: rowState.visibleCardCount(visibilityManager.showCalendar, visibilityManager.showDailyTip, visibilityManager.showClock)
    readonly property real scaleFactor: rowState.scaleFactor(visibleCardCount)
    readonly property real cardHeight: rowState.cardHeight(visibleCardCount)

    readonly property var shownCards: {
        const cards = []
        for (const slot of [tipCard, calendarCard, clockCard]) {
            if (slot.active)
                cards.push(slot)
        }
        return cards
    }
    readonly property real cardSpacing: 35
    readonly property real minimumWidth: {
        let width = 40 + 40 + Math.max(0, shownCards.length - 1) * cardSpacing
        for (const card of shownCards)
            width += card.item ? card.item.minimumWidth : 0
        return Math.max(width, switches.implicitWidth + 44)
    }
    // The row's width goes first to what each card needs to show its texts whole (a tip's title,
    // a holiday's name), then in equal shares.
    readonly property var cardWidths: rowState.cardWidths(cards.width - 40 - Math.max(0, shownCards.length - 1) * cardSpacing,
                                                          shownCards.map(card => card.item ? card.item.minimumWidth : 0),
                                                          shownCards.map(card => card.item ? card.item.wantedWidth : 0))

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

                Item {
                    id: tipCard
                    objectName: "tipCard"
                    readonly property bool active: root.visibilityManager.showDailyTip
                    readonly property Item item: tipCardRepeater.count > 0 ? tipCardRepeater.itemAt(0) : null
                    visible: active
                    width: root.widthOf(tipCard)
                    height: root.cardHeight
                    // A Repeater of zero or one card: the card exists only while its switch is on.
                    Repeater {
                        id: tipCardRepeater
                        model: tipCard.active ? 1 : 0
                        delegate: TipCardView {
                            width: tipCard.width
                            height: tipCard.height
                            tip: root.tipsViewModel.currentTip
                            scaleFactor: root.scaleFactor
                        }
                    }
                }
                Item {
                    id: calendarCard
                    objectName: "calendarCard"
                    readonly property bool active: root.visibilityManager.showCalendar
                    readonly property Item item: calendarCardRepeater.count > 0 ? calendarCardRepeater.itemAt(0) : null
                    visible: active
                    width: root.widthOf(calendarCard)
                    height: root.cardHeight
                    // A Repeater of zero or one card: the card exists only while its switch is on.
                    Repeater {
                        id: calendarCardRepeater
                        model: calendarCard.active ? 1 : 0
                        delegate: CalendarCardView {
                            width: calendarCard.width
                            height: calendarCard.height
                            rowState: root.rowState
                            scaleFactor: root.scaleFactor
                        }
                    }
                }
                Item {
                    id: clockCard
                    objectName: "clockCard"
                    readonly property bool active: root.visibilityManager.showClock
                    readonly property Item item: clockCardRepeater.count > 0 ? clockCardRepeater.itemAt(0) : null
                    visible: active
                    width: root.widthOf(clockCard)
                    height: root.cardHeight
                    // A Repeater of zero or one card: the card exists only while its switch is on.
                    Repeater {
                        id: clockCardRepeater
                        model: clockCard.active ? 1 : 0
                        delegate: TimeCardView {
                            width: clockCard.width
                            height: clockCard.height
                            currentTime: root.rowState.currentTime
                            scaleFactor: root.scaleFactor
                        }
                    }
                }
            }
        }
    }
}
