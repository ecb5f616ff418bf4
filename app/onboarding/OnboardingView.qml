pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tarnello

// The six-page introduction that the root shows after the first-launch language choice: a
// piece of artwork, a title and a text per page, page dots, and Skip or Previous on the left,
// Next or Get started on the right. The third page also opens the permission help.
//
// For the root: `isFirstLaunch` is the root's flag, handed in and taken back:
//     OnboardingView {
//         isFirstLaunch: root.isFirstLaunch
//         onIsFirstLaunchChanged: root.isFirstLaunch = isFirstLaunch
//     }
// The view only ever sets it to false, once the user skips (page 0) or gets started (page 5),
// and only after it has stored "appHasLaunchedBefore"; the root fades to the main window on that
// change. The view is at least 520 × 480 (its implicit size) and fills whatever it is given.
//
// The content (both background layers and the column) is made anew at every LanguageChanged,
// so every text is looked up again and the page's icon starts over; the page, the pages with
// their colours and the language subscription belong to the view and survive it. The view
// applies the interface language once, when it is made, outside the content: applying it from
// inside would rebuild the content, which would apply it again, without end.
Item {
    id: root

    property bool isFirstLaunch: true
    property int currentPage: 0
    // The content's identity: every flip makes it anew.
    property bool needsRefresh: false

    readonly property var pages: onboarding.pages
    readonly property int lastPage: onboarding.pageCount - 1
    readonly property var page: pages[currentPage]
    // The page's colour, interpolated with the page spring (response 0.5, damping 1.0).
    property color pageColor: page.color
    Behavior on pageColor {
        ColorAnimation {
            duration: Curves.smoothDuration
            easing.type: Easing.OutCubic
        }
    }
    // Pages 1, 2 and 4 draw an icon of their own (they name no symbol); the others their symbol.
    // While an icon page shows, the symbol keeps the last symbol page's glyph as it fades out.
    // The handler reads the new page itself: another binding on `currentPage` may not have
    // followed it yet when the handler runs.
    readonly property bool showsIcon: pages[currentPage].imageName === ""
    property int symbolPage: 0
    readonly property string shownSymbol: pages[symbolPage].imageName
    onCurrentPageChanged: {
        if (pages[currentPage].imageName !== "")
            symbolPage = currentPage
    }

    implicitWidth: 520
    implicitHeight: 480

    function next() {
        if (currentPage < lastPage)
            currentPage += 1
        else
            leave()
    }
    function previous() {
        if (currentPage > 0)
            currentPage -= 1
    }
    function leave() {
        onboarding.leave()
        isFirstLaunch = false
    }

    OnboardingModel {
        id: onboarding
        onLanguageChanged: root.needsRefresh = !root.needsRefresh
    }

    onNeedsRefreshChanged: contentFade.restart()

    Component.onCompleted: LanguageManager.applyLanguage()

    // What the rebuilt content fades in over.
    Rectangle {
        anchors.fill: parent
        color: SystemColors.windowBackground
    }

    Item {
        id: content
        anchors.fill: parent

        DefaultFade {
            id: contentFade
            target: content
            property: "opacity"
            from: 0
            to: 1
        }

        // The content is this Repeater's one item: every flip of the identity gives it a new
        // model, so the item is made anew. (A Loader would do the same, but in Qt 6.4 a Loader
        // cannot make a component bound to this file, which the content must be to reach the
        // view's state.)
        Repeater {
            model: [root.needsRefresh]

            Item {
                width: content.width
                height: content.height

                Rectangle {
                    anchors.fill: parent
                    color: SystemColors.windowBackground
                }

                GradientRect {
                    anchors.fill: parent
                    colors: [SystemColors.withOpacity(root.pageColor, 0.1), SystemColors.windowBackground]
                }

                // The column keeps its 520 × 480 in the middle of any larger window.
                Item {
                    anchors.centerIn: parent
                    width: 520
                    height: 480

                    ColumnLayout {
                        anchors.centerIn: parent
                        width: parent.width
                        // A page whose texts need more than 480 grows above and below alike, as
                        // content does in a fixed frame; its text is never cut short.
                        height: Math.max(parent.height, implicitHeight)
                        spacing: 20

                        Row {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 30
                            spacing: 8

                            Repeater {
                                model: onboarding.pageCount

                                Rectangle {
                                    required property int index
                                    readonly property bool current: index === root.currentPage

                                    width: current ? 18 : 8
                                    height: 8
                                    radius: 4
                                    color: current ? root.pages[index].color : SystemColors.withOpacity(SystemColors.gray, 0.3)

                                    Behavior on width {
                                        Spring {
                                            response: 0.5
                                            damping: 1.0
                                        }
                                    }
                                    Behavior on color {
                                        ColorAnimation {
                                            duration: Curves.smoothDuration
                                            easing.type: Easing.OutCubic
                                        }
                                    }
                                }
                            }
                        }

                        Item {
                            Layout.fillHeight: true
                        }

                        Item {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.bottomMargin: 20
                            implicitWidth: 120
                            implicitHeight: 120

                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: SystemColors.withOpacity(root.pageColor, 0.1)
                                border.width: 1
                                border.color: SystemColors.withOpacity(root.pageColor, 0.2)
                            }

                            SymbolIcon {
                                objectName: "onboardingSymbol"
                                anchors.centerIn: parent
                                name: root.shownSymbol
                                size: 60
                                color: root.pageColor
                                opacity: root.showsIcon ? 0 : 1
                                visible: opacity > 0
                                Behavior on opacity {
                                    DefaultFade {}
                                }
                            }

                            Repeater {
                                model: root.currentPage === 1 ? 1 : 0

                                PrivacyIcon {
                                    objectName: "privacyIcon"
                                    anchors.centerIn: parent
                                    color: root.pageColor
                                    DefaultFade on opacity {
                                        from: 0
                                        to: 1
                                    }
                                }
                            }
                            Repeater {
                                model: root.currentPage === 2 ? 1 : 0

                                AccessibilityIcon {
                                    objectName: "accessibilityIcon"
                                    anchors.centerIn: parent
                                    color: root.pageColor
                                    DefaultFade on opacity {
                                        from: 0
                                        to: 1
                                    }
                                }
                            }
                            Repeater {
                                model: root.currentPage === 4 ? 1 : 0

                                BluetoothKeyboardIcon {
                                    objectName: "bluetoothKeyboardIcon"
                                    anchors.centerIn: parent
                                    color: root.pageColor
                                    DefaultFade on opacity {
                                        from: 0
                                        to: 1
                                    }
                                }
                            }
                        }

                        Text {
                            objectName: "onboardingTitle"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.maximumWidth: 520
                            Layout.bottomMargin: 8
                            text: LanguageManager.text(root.page.title)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: TextStyles.title2
                            font.bold: true
                            color: SystemColors.readable(ThemeColors.textPrimary, SystemColors.windowBackground)
                        }

                        Text {
                            objectName: "onboardingDescription"
                            Layout.fillWidth: true
                            Layout.leftMargin: 40
                            Layout.rightMargin: 40
                            text: LanguageManager.text(root.page.description)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font.family: TextStyles.roundedFamily
                            font.pixelSize: TextStyles.body
                            color: SystemColors.readable(ThemeColors.textSecondary, SystemColors.windowBackground)
                        }

                        Repeater {
                            model: root.currentPage === 2 ? 1 : 0

                            Item {
                                Layout.alignment: Qt.AlignHCenter
                                Layout.topMargin: 10
                                implicitWidth: accessibilityButton.implicitWidth
                                implicitHeight: accessibilityButton.implicitHeight
                                DefaultFade on opacity {
                                    from: 0
                                    to: 1
                                }

                                OnboardingButton {
                                    id: accessibilityButton
                                    objectName: "onboardingAccessibilityButton"
                                    anchors.fill: parent
                                    symbol: "gear"
                                    spacing: 8
                                    text: LanguageManager.text("onboarding.accessibility.open_settings")
                                    fill: root.pageColor
                                    shadowColor: SystemColors.withOpacity(root.pageColor, 0.3)
                                    onClicked: onboarding.openAccessibilitySettings()
                                }
                            }
                        }

                        Item {
                            Layout.fillHeight: true
                        }

                        // Left: Skip on the first page, Previous after it; right: Next, and Get
                        // started on the last page. Each pair shares its place and cross-fades.
                        Item {
                            Layout.fillWidth: true
                            Layout.leftMargin: 30
                            Layout.rightMargin: 30
                            Layout.bottomMargin: 30
                            implicitHeight: nextButton.implicitHeight

                            OnboardingButton {
                                objectName: "onboardingSkip"
                                shown: root.currentPage === 0
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                text: LanguageManager.text("onboarding.skip")
                                foreground: SystemColors.readable(ThemeColors.accentText, SystemColors.windowBackground)
                                onClicked: root.leave()
                            }

                            OnboardingButton {
                                objectName: "onboardingPrevious"
                                shown: root.currentPage > 0
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "chevron.left"
                                text: LanguageManager.text("onboarding.previous")
                                foreground: SystemColors.readable(ThemeColors.accentText, SystemColors.windowBackground)
                                stroke: SystemColors.withOpacity(ThemeColors.accentText, 0.3)
                                onClicked: root.previous()
                            }

                            OnboardingButton {
                                id: nextButton
                                objectName: "onboardingNext"
                                shown: root.currentPage < root.lastPage
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: LanguageManager.text("onboarding.next")
                                bold: true
                                symbol: "chevron.right"
                                symbolAfterText: true
                                fill: root.pageColor
                                shadowColor: SystemColors.withOpacity(root.pageColor, 0.3)
                                onClicked: root.next()
                            }

                            OnboardingButton {
                                objectName: "onboardingGetStarted"
                                shown: root.currentPage === root.lastPage
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: LanguageManager.text("onboarding.getstarted.button")
                                bold: true
                                fill: root.pageColor
                                shadowColor: SystemColors.withOpacity(root.pageColor, 0.3)
                                onClicked: root.next()
                            }
                        }
                    }
                }
            }
        }
    }
}
