pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The shortcut list sheet's content, 600 × 650: a header with the title and a close button, a
// wide add button with the New command's keys, and the stored shortcuts, one card each, or the
// empty state while there is none. It presents the add and the edit sheet while the view
// model's flags ask for them and it is shown itself, and while shown it answers the New command
// by opening the add sheet. Its presenter shows it in a sheet and dismisses that on
// closeRequested:
//     Sheet { id: sheet; ShortcutView { viewModel: root.viewModel; onCloseRequested: sheet.dismiss() } }
Rectangle {
    id: root

    required property ShortcutViewModel viewModel
    // The sheet is on screen: only then it answers the New command and shows its editors.
    readonly property bool shown: Window.window !== null && Window.window.visible
    property bool isHovering: false
    readonly property var purpleGradient: [SystemColors.purple, SystemColors.withOpacity(SystemColors.purple, 0.8)]

    // The close button was pressed.
    signal closeRequested()
    // The editors come up a turn after this sheet: one shown while the window system is still
    // mapping its parent is hidden again at once (and that would count as a dismissal).
    property bool editorsMayShow: false
    onShownChanged: {
        if (shown)
            editorsTurn.restart()
        else
            editorsMayShow = false
    }
    Timer {
        id: editorsTurn
        interval: 0
        onTriggered: root.editorsMayShow = root.shown
    }

    implicitWidth: 600
    implicitHeight: 650
    color: SystemColors.windowBackground

    NewShortcutRequestObserver {
        objectName: "newShortcutObserver"
        viewModel: root.viewModel
        active: root.shown
    }

    // The stored shortcuts as rows by id, so a row added or removed comes and goes with its
    // transition.
    ShortcutListModel {
        id: shortcutList
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        Card {
            objectName: "headerCard"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 20

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 8

                SymbolIcon {
                    name: "command.circle.fill"
                    size: TextStyles.title2 + 3
                    gradient: root.purpleGradient
                }
                Text {
                    objectName: "sheetTitle"
                    text: LanguageManager.text("shortcut.title", LanguageManager.revision)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.title2
                    font.bold: true
                    color: SystemColors.label
                    Layout.fillWidth: true
                }
                Item {
                    id: closeButton
                    objectName: "closeButton"
                    implicitWidth: TextStyles.title3 + 5
                    implicitHeight: implicitWidth
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: parent.width
                        color: SystemColors.secondaryLabel
                    }
                    // A round hit area.
                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: mouse => {
                            const dx = mouse.x - width / 2
                            const dy = mouse.y - height / 2
                            if (dx * dx + dy * dy <= width * width / 4)
                                root.closeRequested()
                        }
                    }
                    ToolTip.visible: closeArea.containsMouse
                    ToolTip.text: LanguageManager.text("action.cancel", LanguageManager.revision)
                    ToolTip.delay: 600
                }
            }
        }

        Card {
            objectName: "addCard"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20

            Item {
                id: addButton
                objectName: "addButton"
                implicitHeight: addRow.implicitHeight + 24
                Layout.fillWidth: true
                scale: root.isHovering ? 1.01 : 1.0
                Behavior on scale { EaseInOut {} }

                HoverHandler {
                    onHoveredChanged: root.isHovering = hovered
                }
                MouseArea {
                    id: addArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.viewModel.isAddingShortcut = true
                }
                ToolTip.visible: addArea.containsMouse
                ToolTip.text: LanguageManager.text("shortcut.add.tip", LanguageManager.revision)
                ToolTip.delay: 600

                RowLayout {
                    id: addRow
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 8

                    SymbolIcon {
                        name: "plus.circle.fill"
                        size: TextStyles.body + 3
                        gradient: root.purpleGradient
                    }
                    Text {
                        objectName: "addText"
                        text: LanguageManager.text("shortcut.add", LanguageManager.revision)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: TextStyles.roundedFamily
                        font.pixelSize: TextStyles.body
                        color: SystemColors.label
                        Layout.fillWidth: true
                    }
                    Row {
                        objectName: "newKeyHint"
                        spacing: 4
                        Repeater {
                            model: ShortcutPresentation.newShortcutKeyCaps
                            delegate: Rectangle {
                                id: cap
                                required property int index
                                required property string modelData
                                readonly property bool first: index === 0
                                implicitWidth: capText.implicitWidth + 8
                                implicitHeight: capText.implicitHeight + 4
                                radius: 4
                                color: first ? SystemColors.withOpacity(SystemColors.blue, 0.1)
                                             : SystemColors.withOpacity(SystemColors.gray, 0.1)
                                Text {
                                    id: capText
                                    anchors.centerIn: parent
                                    text: cap.modelData
                                    textFormat: Text.PlainText
                                    font.family: TextStyles.family
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: cap.first ? SystemColors.readable(SystemColors.blue, SystemColors.withOpacity(SystemColors.blue, 0.1))
                                                    : SystemColors.withOpacity(SystemColors.label, 0.7)
                                }
                            }
                        }
                    }
                }
            }
        }

        Card {
            objectName: "listCard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ListView {
                    id: list
                    objectName: "shortcutList"
                    anchors.fill: parent
                    clip: true
                    spacing: 16
                    topMargin: 12
                    bottomMargin: 12
                    model: shortcutList
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    delegate: ShortcutItemView {
                        width: ListView.view.width
                        viewModel: root.viewModel
                    }

                    add: Transition {
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
                        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 250 }
                    }
                    remove: Transition {
                        NumberAnimation { property: "opacity"; to: 0; duration: 250 }
                    }
                    displaced: Transition {
                        NumberAnimation { property: "y"; duration: 250 }
                    }
                }

                EmptyShortcutView {
                    objectName: "emptyState"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    anchors.topMargin: 12 + 40
                    opacity: list.count === 0 ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { EaseInOut {} }
                    onAddAction: root.viewModel.isAddingShortcut = true
                }
            }
        }
    }

    // The add and the edit sheet, over this one while it is shown; a flag raised while it is
    // closed opens its editor when it is next shown.
    ShortcutEditSheet {
        objectName: "addSheet"
        transientParent: root.Window.window
        viewModel: root.viewModel
        isEditing: false
        canShow: root.editorsMayShow
    }
    ShortcutEditSheet {
        objectName: "editSheet"
        transientParent: root.Window.window
        viewModel: root.viewModel
        isEditing: true
        canShow: root.editorsMayShow
    }
}
