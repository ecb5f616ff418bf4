import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// What the settings sheet shows, made anew whenever its texts change language: inside the
// default padding the title with the close button, the two sections in a scroll view, and a
// spacer, 20 apart. Each text is looked up once, when it is made.
Item {
    id: root

    required property SettingsViewModel settings
    signal closeRequested()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 20

        RowLayout {
            Layout.bottomMargin: 16
            spacing: 8

            Text {
                objectName: "settingsTitle"
                Layout.fillWidth: true
                text: LanguageManager.text("settings")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.title2
                font.bold: true
                color: ThemeColors.textPrimary
            }

            // The close symbol in two tones: the disc lighter than its cross. The icon font
            // leaves a sixth of the glyph's box empty, hence the larger size.
            Item {
                objectName: "settingsClose"
                implicitWidth: closeDisc.size
                implicitHeight: closeDisc.size

                SymbolIcon {
                    id: closeDisc
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    size: Math.round(TextStyles.title2 * 1.2)
                    color: ThemeColors.withOpacity(ThemeColors.textSecondary, 0.5)
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: Math.round(closeDisc.size * 0.55)
                    color: ThemeColors.textSecondary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.closeRequested()
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "settingsScroller"
            Layout.fillWidth: true
            // As tall as the sections, or as the room left when they are taller (then they
            // scroll); the spacer below takes whatever room is left over.
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            Layout.preferredHeight: contentHeight
            Layout.maximumHeight: contentHeight
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                objectName: "settingsScrollBar"
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            ColumnLayout {
                id: sections
                // The rows end before the scroll bar while it shows, so it never lies over them.
                width: scroller.width - (scrollBar.policy === ScrollBar.AlwaysOn ? scrollBar.width + 4 : 0)
                spacing: 24

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Text {
                        objectName: "appearanceHeader"
                        text: LanguageManager.text("appearance")
                        textFormat: Text.PlainText
                        font.family: TextStyles.family
                        font.pixelSize: TextStyles.headline
                        font.bold: true
                        color: ThemeColors.textPrimary
                    }

                    Repeater {
                        model: root.settings.themeOptions
                        // Wired here: the rows cannot see the sheet.
                        onItemAdded: (index, item) => item.action.connect(() => root.settings.selectTheme(item.theme))

                        ThemeOptionRow {
                            objectName: "themeRow-" + titleKey
                            Layout.fillWidth: true
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Text {
                        objectName: "languageHeader"
                        text: LanguageManager.text("language")
                        textFormat: Text.PlainText
                        font.family: TextStyles.family
                        font.pixelSize: TextStyles.headline
                        font.bold: true
                        color: ThemeColors.textPrimary
                    }

                    Repeater {
                        model: root.settings.languageOptions
                        onItemAdded: (index, item) => item.action.connect(() => root.settings.selectLanguage(item.language))

                        LanguageOptionRow {
                            objectName: "languageRow-" + language
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
