pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The top of the main view's shortcut card: its title with the add button, then either the
// head of the list block (its title and the number of shortcuts) or the empty state. The rows
// and the card's background belong to the list around it.
Item {
    id: root

    required property MainWindowModel main
    required property bool hasShortcuts
    required property int count

    // The card's inset from the view's edge and its padding.
    readonly property real inset: 36
    readonly property real padding: 14
    // Where the list block starts, in this item's coordinates.
    readonly property real blockTop: column.y + cardHeader.height + column.spacing
    // The New command's keys, as the shortcut sheet's add button shows them.
    readonly property var newCommandKeys: ShortcutPresentation.newShortcutKeyCaps
    readonly property var purpleGradient: [SystemColors.purple, SystemColors.withOpacity(SystemColors.purple, 0.8)]

    implicitHeight: column.y + column.implicitHeight

    Column {
        id: column
        x: root.inset + root.padding
        y: 8 + root.padding
        width: root.width - 2 * x
        spacing: 12

        RowLayout {
            id: cardHeader
            width: parent.width
            spacing: 8

            SymbolIcon {
                name: "command.circle.fill"
                size: TextStyles.headline
                gradient: root.purpleGradient
            }

            Text {
                text: LanguageManager.text("keyboard.shortcuts", LanguageManager.revision)
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.headline
                font.bold: true
                color: SystemColors.label
                elide: Text.ElideRight
                Layout.fillWidth: true
            }

            // The add button: opens the shortcut sheet with the list.
            Item {
                id: addButton
                objectName: "mainAddButton"
                implicitWidth: face.implicitWidth + 20
                implicitHeight: face.implicitHeight + 12

                Shadow {
                    anchors.fill: faceBackground
                    target: faceBackground
                    look: Shadows.tile
                    color: SystemColors.withOpacity(SystemColors.purple, 0.2)
                }

                Rectangle {
                    id: faceBackground
                    anchors.fill: parent
                    radius: 18
                    color: SystemColors.withOpacity(SystemColors.windowBackground, 0.6)
                }

                Row {
                    id: face
                    anchors.centerIn: parent
                    spacing: 6

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus.circle.fill"
                        size: 18
                        gradient: root.purpleGradient
                    }

                    // The New command's keys.
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: hint.implicitWidth + 10
                        implicitHeight: hint.implicitHeight + 4
                        radius: height / 2
                        color: SystemColors.withOpacity(SystemColors.purple, 0.15)
                        border.width: 0.5
                        border.color: SystemColors.withOpacity(SystemColors.purple, 0.3)

                        Text {
                            id: hint
                            anchors.centerIn: parent
                            text: root.newCommandKeys.join("+")
                            textFormat: Text.PlainText
                            font.family: TextStyles.family
                            font.pixelSize: 9
                            font.weight: Font.DemiBold
                            color: SystemColors.readable(SystemColors.withOpacity(SystemColors.purple, 0.8), SystemColors.withOpacity(SystemColors.purple, 0.15))
                        }
                    }
                }

                HoverHandler {
                    id: addHover
                    cursorShape: Qt.PointingHandCursor
                }

                TapHandler {
                    onTapped: root.main.showShortcutView = true
                }

                ToolTip.visible: addHover.hovered
                ToolTip.delay: 600
                ToolTip.text: LanguageManager.text("keyboard.add_shortcut", LanguageManager.revision)
            }
        }

        // The head of the list block.
        Item {
            visible: root.hasShortcuts
            width: parent.width
            height: visible ? listHeader.implicitHeight + 32 : 0

            RowLayout {
                id: listHeader
                x: 20 + 16
                y: 16
                width: parent.width - 2 * x
                spacing: 8

                SymbolIcon {
                    name: "command.circle.fill"
                    size: TextStyles.headline
                    gradient: [SystemColors.blue, SystemColors.purple]
                }

                Text {
                    text: LanguageManager.text("shortcut.list", LanguageManager.revision)
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.headline
                    font.bold: true
                    color: SystemColors.label
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }

                Rectangle {
                    implicitWidth: countText.implicitWidth + 16
                    implicitHeight: countText.implicitHeight + 4
                    radius: height / 2
                    color: SystemColors.withOpacity(SystemColors.secondaryLabel, 0.1)

                    Text {
                        id: countText
                        objectName: "shortcutCount"
                        anchors.centerIn: parent
                        text: String(root.count)
                        textFormat: Text.PlainText
                        font.family: TextStyles.roundedFamily
                        font.pixelSize: TextStyles.caption
                        color: SystemColors.secondaryLabel
                    }
                }
            }
        }

        // No shortcut yet: the empty state, whose action opens the list, not the add form. It
        // is made only while shown: its emblem moves without end.
        Repeater {
            model: root.hasShortcuts ? 0 : 1

            Item {
                width: column.width
                height: empty.implicitHeight + 32

                EmptyShortcutView {
                    id: empty
                    objectName: "mainEmptyState"
                    x: 20
                    y: 16
                    width: parent.width - 40
                    onAddAction: root.main.showShortcutView = true
                }
            }
        }
    }
}
