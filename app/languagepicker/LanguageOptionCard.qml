import QtQuick
import QtQuick.Layouts
import Tarnello

// One option of the language picker: badge, name and subtitle, and a check mark while it is the
// picked one. A tap emits action(). The picked card is a little larger, casts a blue shadow and
// has a 2-point blue-to-purple outline; the change between the two looks springs.
Item {
    id: root

    property string language
    property string badge
    property string name
    property string subtitle
    // The languages the name and the subtitle are written in: each is drawn in its own face.
    property string nameLanguage
    property string subtitleLanguage
    property bool isSelected: false
    signal action()

    objectName: "languageOption-" + language
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 28
    scale: isSelected ? 1.02 : 1.0

    Behavior on scale {
        Spring {}
    }

    Shadow {
        anchors.fill: fill
        target: fill
        look: Shadows.option
        color: root.isSelected ? SystemColors.withOpacity(SystemColors.blue, 0.15) : Qt.rgba(0, 0, 0, Shadows.option.opacity)
        Behavior on color {
            ColorAnimation { duration: Curves.snappyDuration }
        }
    }

    Rectangle {
        id: fill
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: SystemColors.windowBackground }
            GradientStop { position: 1; color: SystemColors.withOpacity(SystemColors.windowBackground, 0.95) }
        }
    }

    // The outline: picked, 2 points with a diagonal blue-to-purple gradient; otherwise 1 point,
    // grey, fading from top to bottom. The two cross-fade.
    Item {
        id: outline
        anchors.fill: parent

        GradientStroke {
            objectName: "selectedOutline"
            anchors.fill: parent
            radius: 12
            lineWidth: root.isSelected ? 2 : 1
            opacity: root.isSelected ? 1 : 0
            colors: [SystemColors.withOpacity(SystemColors.blue, 0.5), SystemColors.withOpacity(SystemColors.purple, 0.3)]
            Behavior on opacity {
                Spring {}
            }
        }
        GradientStroke {
            anchors.fill: parent
            radius: 12
            lineWidth: root.isSelected ? 2 : 1
            opacity: root.isSelected ? 0 : 1
            end: Qt.point(0, height)
            colors: [SystemColors.withOpacity(SystemColors.gray, 0.2), SystemColors.withOpacity(SystemColors.gray, 0.1)]
            Behavior on opacity {
                Spring {}
            }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 16

        Item {
            implicitWidth: 46
            implicitHeight: 46

            Shadow {
                anchors.fill: badgeCircle
                target: badgeCircle
                look: Shadows.tile
                color: Qt.rgba(0, 0, 0, 0.05)
            }
            GradientRect {
                id: badgeCircle
                anchors.fill: parent
                radius: width / 2
                colors: ["white", SystemColors.withOpacity(SystemColors.gray, 0.1)]
            }
            EmojiText {
                anchors.centerIn: parent
                text: root.badge
                pixelSize: 26
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "optionName"
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: TextStyles.familyOf(root.nameLanguage)
                font.pixelSize: 16
                font.weight: Font.Medium
                color: SystemColors.label
            }
            Text {
                objectName: "optionSubtitle"
                Layout.fillWidth: true
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: TextStyles.familyOf(root.subtitleLanguage)
                font.pixelSize: TextStyles.callout
                color: SystemColors.secondaryLabel
            }
        }

        Item {
            objectName: "checkmark"
            implicitWidth: 28
            implicitHeight: 28
            opacity: root.isSelected ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                Spring {}
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: SystemColors.withOpacity(SystemColors.blue, 0.1)
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: "checkmark"
                size: 12
                color: SystemColors.blue
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.action()
    }
}
