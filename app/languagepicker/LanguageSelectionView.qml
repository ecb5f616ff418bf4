pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarnello

// The first screen of the first launch: the user picks the interface language among the four
// options and goes on with the continue button. The root makes it fill the window; the layout
// follows its width and height (contentWidth, contentHeight). Its texts are fixed (LanguageOptions in C++), never looked up: the title and
// subtitle are the same for every choice, the hint and the button label follow the option
// picked here, not the language applied.
//
// For the root switch: `hasSelectedLanguage` is the root's flag, handed in both ways
// (`hasSelectedLanguage: flag` and `onHasSelectedLanguageChanged: flag = hasSelectedLanguage`).
// The view only ever sets it to true, when Continue is pressed and after "hasSelectedLanguage"
// = true is in the store; the root fades to its next screen on that change with the ease-in-out
// curve. A tap on an option has already stored "selectedLanguage" and applied it, so the next
// screen comes up in that language. The shared LanguageManager is the singleton; nothing needs
// to be handed in for it.
Item {
    id: root

    property bool hasSelectedLanguage: false

    readonly property real contentWidth: width
    readonly property real contentHeight: height
    // The free space above, between and below gives way on a low window (down to a quarter of
    // itself at the window's minimum height) before the content has to scroll.
    readonly property real spacingShare: Math.max(0.25, Math.min(1, (contentHeight - 550) / 210))
    // 0 and 1 are the circles' two positions; it glides between them, 12 s each way, for as long
    // as the picker is shown.
    readonly property real drift: glide.backAndForth(0, 1, 12)

    clip: true

    LanguageSelectionModel {
        id: selection
    }

    Component.onCompleted: selection.appear()

    EndlessMotion {
        id: glide
        running: root.visible
    }

    // The window's own background, which the translucent wash below lies on.
    Rectangle {
        anchors.fill: parent
        color: SystemColors.windowBackground
    }

    GradientRect {
        anchors.fill: parent
        colors: [SystemColors.withOpacity(SystemColors.blue, 0.05), SystemColors.withOpacity(SystemColors.purple, 0.08)]
    }

    DriftingGlow {
        color: SystemColors.blue
        diameter: 600
        x: (root.width - width) / 2 - 30 - 20 * root.drift
        y: (root.height - height) / 2 - 220 + 20 * root.drift
    }

    DriftingGlow {
        color: SystemColors.purple
        diameter: 500
        x: (root.width - width) / 2 + 80 + 20 * root.drift
        y: (root.height - height) / 2 + 220 - 20 * root.drift
    }

    // A content taller than the view scrolls, so that the options and Continue stay reachable.
    Flickable {
        id: scroller
        objectName: "pickerScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: interactive

        ColumnLayout {
            id: column
            // As tall as the view, or as its content.
            width: scroller.width
            height: Math.max(scroller.height, implicitHeight)
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 20

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: root.contentHeight * 0.08 * root.spacingShare
                    implicitWidth: 100
                    implicitHeight: 100

                    // A white glow fading out 40 points from the centre, softened by a 10-point blur.
                    GradientPaint {
                        anchors.fill: parent
                        radial: true
                        horizontalRadius: 48
                        verticalRadius: 48
                        colors: [Qt.rgba(1, 1, 1, 0.8), Qt.rgba(1, 1, 1, 0)]
                    }

                    Shadow {
                        anchors.fill: globe
                        target: globe
                        look: Shadows.glow
                        color: SystemColors.withOpacity(SystemColors.blue, 0.3)
                    }
                    SymbolIcon {
                        id: globe
                        anchors.centerIn: parent
                        name: "globe"
                        size: 50
                        gradient: [SystemColors.blue, SystemColors.withOpacity(SystemColors.purple, 0.8)]
                    }
                }

                Text {
                    objectName: "pickerTitle"
                    Layout.fillWidth: true
                    text: selection.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: TextStyles.familyOf(selection.titleLanguage)
                    font.pixelSize: 38
                    font.weight: Font.Light
                    color: SystemColors.label
                }

                Text {
                    objectName: "pickerSubtitle"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 30
                    text: selection.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: TextStyles.familyOf(selection.titleLanguage)
                    font.pixelSize: TextStyles.title2
                    color: SystemColors.secondaryLabel
                }
            }

            ColumnLayout {
                id: optionList
                objectName: "optionList"
                readonly property real sidePadding: Math.min(40, root.contentWidth * 0.1)
                // Points below its place; 50 until the options are revealed.
                property real offset: selection.showOptions ? 0 : 50

                Layout.fillWidth: true
                Layout.leftMargin: sidePadding
                Layout.rightMargin: sidePadding
                spacing: 14
                opacity: selection.showOptions ? 1 : 0
                // Hidden options take no taps.
                enabled: selection.showOptions
                transform: Translate { y: optionList.offset }

                Behavior on opacity {
                    Spring { response: 0.6; damping: 0.8 }
                }
                Behavior on offset {
                    Spring { response: 0.6; damping: 0.8 }
                }

                Repeater {
                    model: selection.options

                    LanguageOptionCard {
                        required property var modelData

                        Layout.fillWidth: true
                        language: modelData.language
                        badge: modelData.badge
                        name: modelData.name
                        subtitle: modelData.subtitle
                        nameLanguage: modelData.nameLanguage
                        subtitleLanguage: modelData.subtitleLanguage
                        isSelected: language === selection.selectedLanguage
                        onAction: selection.selectLanguage(language)
                    }
                }
            }

            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: root.contentHeight * 0.05 * root.spacingShare
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: root.contentHeight * 0.08 * root.spacingShare
                spacing: 16

                Item {
                    id: continueButton
                    objectName: "continueButton"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: Math.min(320, root.contentWidth * 0.8)
                    implicitHeight: 50

                    Shadow {
                        anchors.fill: buttonFill
                        target: buttonFill
                        look: Shadows.card
                        color: SystemColors.withOpacity(SystemColors.blue, 0.3)
                    }
                    GradientRect {
                        id: buttonFill
                        anchors.fill: parent
                        radius: 12
                        // Shades of the gradient that the white text stands out on.
                        colors: [SystemColors.readable(SystemColors.blue, "white"), SystemColors.readable(SystemColors.purple, "white")]
                        start: Qt.point(0, height / 2)
                        end: Qt.point(width, height / 2)
                    }
                    Text {
                        objectName: "continueLabel"
                        anchors.centerIn: parent
                        text: selection.continueLabel
                        textFormat: Text.PlainText
                        font.family: TextStyles.familyOf(selection.footerLanguage)
                        font.pixelSize: TextStyles.title2
                        font.weight: Font.Medium
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            selection.confirmSelection()
                            root.hasSelectedLanguage = true
                        }
                    }
                }

                Text {
                    objectName: "pickerHint"
                    Layout.fillWidth: true
                    text: selection.hint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: TextStyles.familyOf(selection.footerLanguage)
                    font.pixelSize: TextStyles.body
                    color: SystemColors.secondaryLabel
                }
            }
        }
    }
}
