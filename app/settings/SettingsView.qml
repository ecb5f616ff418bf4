import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// The settings sheet's content, 300 × 400 whatever holds it: the title with a close button, then
// the colour themes and the interface languages, which scroll when they do not fit. Every tap
// takes effect at once; nothing is confirmed or cancelled. Its presenter shows it in a Sheet and
// dismisses the sheet on closeRequested:
//     Sheet { id: sheet; SettingsView { onCloseRequested: sheet.dismiss() } }
Item {
    id: root

    // The close button was pressed.
    signal closeRequested()

    implicitWidth: 300
    implicitHeight: 400

    SettingsViewModel {
        id: settings
        objectName: "settingsViewModel"
        // A change of the texts' language rebuilds the content, so every text is looked up again.
        onContentLanguageChanged: {
            content.active = false
            content.active = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeColors.windowBackground
    }

    Loader {
        id: content
        objectName: "settingsContent"
        anchors.fill: parent
        sourceComponent: body
    }

    Component {
        id: body

        // The default padding on every edge; inside it the header, the sections and a spacer,
        // 20 apart.
        Item {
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
                    // As tall as the sections, or as the room left when they are taller (then
                    // they scroll); the spacer below takes whatever room is left over.
                    Layout.fillHeight: true
                    Layout.minimumHeight: 0
                    Layout.preferredHeight: contentHeight
                    Layout.maximumHeight: contentHeight
                    clip: true
                    contentWidth: width
                    contentHeight: sections.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    }

                    ColumnLayout {
                        id: sections
                        width: scroller.width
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
                                model: settings.themeOptions
                                delegate: ThemeOptionRow {
                                    required property var modelData
                                    objectName: "themeRow-" + modelData.titleKey
                                    Layout.fillWidth: true
                                    theme: modelData.theme
                                    symbol: modelData.symbol
                                    titleKey: modelData.titleKey
                                    isSelected: ThemeManager.currentTheme === modelData.theme
                                    onAction: settings.selectTheme(theme)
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
                                model: settings.languageOptions
                                delegate: LanguageOptionRow {
                                    required property var modelData
                                    objectName: "languageRow-" + modelData.language
                                    Layout.fillWidth: true
                                    language: modelData.language
                                    flag: modelData.flag
                                    name: modelData.name
                                    isSelected: settings.selectedLanguage === modelData.language
                                    onAction: settings.selectLanguage(language)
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
    }
}
