import QtQuick
import QtQuick.Layouts
import Tarnello

// Stands in for a list without shortcuts: a card with a slowly swinging command emblem, a
// title, a short explanation and an add capsule. A click on the capsule's button or anywhere
// else on the card emits addAction(); each host decides what it opens. The card takes the full
// width it is given.
Item {
    id: root

    signal addAction()

    // One flag for the card and its button: the last pointer event over either wins, so leaving
    // the button drops the hover look even while the pointer is still over the card.
    property bool isHovering: false
    // Set once, 0.3 s after the card is shown; starts the emblem's endless motion.
    property bool isAnimating: false

    implicitWidth: content.implicitWidth + 40
    implicitHeight: content.implicitHeight + 80

    scale: isHovering ? 1.02 : 1.0
    Behavior on scale { Spring {} }

    Timer {
        interval: 300
        running: true
        onTriggered: root.isAnimating = true
    }

    HoverHandler {
        onHoveredChanged: root.isHovering = hovered
    }

    Shadow {
        anchors.fill: background
        target: background
        look: Shadows.card
        color: SystemColors.withOpacity(ThemeColors.shadow, 0.15)
    }
    // The regular material: a window background, translucent, with a hairline. The theme's
    // background, not the desktop's, since the texts take the theme's colours: the light theme's
    // dark title on a dark desktop's material would not be read.
    Rectangle {
        id: background
        anchors.fill: parent
        radius: 16
        color: SystemColors.withOpacity(ThemeColors.windowBackground, 0.85)
        border.width: 1
        border.color: SystemColors.withOpacity(ThemeColors.textPrimary, 0.08)
    }

    MouseArea {
        objectName: "emptyCardArea"
        anchors.fill: parent
        onClicked: root.addAction()
    }

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        width: Math.max(0, Math.min(implicitWidth, root.width - 40))
        spacing: 24

        Item {
            id: emblem
            objectName: "emblem"
            implicitWidth: 120
            implicitHeight: 120 + 8
            Layout.alignment: Qt.AlignHCenter

            GradientPaint {
                objectName: "emblemGlow"
                width: 120
                height: 120
                // Fades out at the frame's edge, so the frame never shows as a square.
                radial: true
                horizontalRadius: 60
                verticalRadius: 60
                scale: motion.backAndForth(0.9, 1.1, 2, 0, Easing.InOutQuad)
                colors: [SystemColors.withOpacity(SystemColors.purple, 0.3), SystemColors.withOpacity(SystemColors.purple, 0.3), SystemColors.withOpacity(SystemColors.purple, 0)]
                positions: [0, 5 / 60, 1]
            }

            Shadow {
                anchors.fill: symbol
                target: symbol
                look: Shadows.glow
                color: SystemColors.withOpacity(SystemColors.purple, 0.3)
                rotation: symbol.rotation
            }
            SymbolIcon {
                id: symbol
                objectName: "emblemSymbol"
                x: (120 - width) / 2
                y: (120 - height) / 2
                name: "command"
                size: 48
                gradient: [SystemColors.purple, SystemColors.blue]
                rotation: motion.backAndForth(-10, 10, 3, 0, Easing.InOutQuad)
            }

            // The glow swells and shrinks (2 s each way) and the symbol swings (3 s each way),
            // without end, once isAnimating is set.
            EndlessMotion {
                id: motion
                // Only while seen: an endless motion keeps the window drawing frames.
                running: root.isAnimating && root.visible
            }
        }

        // The button: its label is the title, the explanation and the capsule.
        Item {
            id: button
            objectName: "emptyAddButton"
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Layout.fillWidth: true

            HoverHandler {
                onHoveredChanged: root.isHovering = hovered
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.addAction()
            }

            ColumnLayout {
                id: label
                anchors.fill: parent
                spacing: 12

                Text {
                    objectName: "emptyTitle"
                    text: LanguageManager.text("keyboard.no_shortcut", LanguageManager.revision)
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.title3
                    color: ThemeColors.textPrimary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "emptyDescription"
                    text: LanguageManager.text("keyboard.no_shortcut_desc", LanguageManager.revision)
                    textFormat: Text.PlainText
                    font.family: TextStyles.roundedFamily
                    font.pixelSize: TextStyles.body
                    color: ThemeColors.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.preferredWidth: Math.min(implicitWidth, 420)
                }
                Item {
                    id: capsuleHolder
                    implicitWidth: capsule.implicitWidth
                    implicitHeight: capsule.implicitHeight
                    Layout.alignment: Qt.AlignHCenter

                    Shadow {
                        anchors.fill: capsule
                        target: capsule
                        look: root.isHovering ? Shadows.hover : Shadows.tile
                        color: SystemColors.withOpacity(SystemColors.purple, root.isHovering ? 0.4 : 0.2)
                        scale: capsule.scale
                        Behavior on blur { Spring {} }
                        Behavior on verticalOffset { Spring {} }
                    }
                    Item {
                        id: capsule
                        objectName: "addCapsule"
                        implicitWidth: capsuleRow.implicitWidth + 40
                        implicitHeight: capsuleRow.implicitHeight + 24
                        width: implicitWidth
                        height: implicitHeight
                        scale: root.isHovering ? 1.05 : 1.0
                        Behavior on scale { Spring {} }

                        GradientRect {
                            anchors.fill: parent
                            radius: 12
                            // Shades of the gradient that the white text stands out on.
                            colors: [SystemColors.readable(SystemColors.purple, "white"), SystemColors.readable(SystemColors.blue, "white")]
                            start: Qt.point(0, 0)
                            end: Qt.point(width, 0)
                        }
                        Row {
                            id: capsuleRow
                            anchors.centerIn: parent
                            spacing: 8
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "plus.circle.fill"
                                size: 18
                                color: "white"
                            }
                            Text {
                                objectName: "emptyAddText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: LanguageManager.text("keyboard.add_shortcut", LanguageManager.revision)
                                textFormat: Text.PlainText
                                font.family: TextStyles.roundedFamily
                                font.pixelSize: TextStyles.body
                                font.bold: true
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
