import QtQuick
import QtQuick.Layouts
import Tarnello

// One tile of the statistics card: an icon disc and a caption over a large figure. Under the
// pointer it rises (a longer shadow) and grows by 2 %, on a quick spring.
Item {
    id: root

    property string title
    property string value
    property string icon
    property var gradient: []
    readonly property bool isHovering: hover.hovered

    Layout.fillWidth: true
    Layout.fillHeight: true
    // Equal shares of the row, whatever their texts.
    Layout.preferredWidth: 1
    Layout.minimumWidth: 0
    scale: isHovering ? 1.02 : 1.0

    Behavior on scale {
        Spring { response: 0.2; damping: 0.7 }
    }

    HoverHandler {
        id: hover
    }

    Shadow {
        id: shadow
        objectName: "tileShadow"
        anchors.fill: body
        target: body
        look: root.isHovering ? Shadows.statTileHover : Shadows.statTile

        Behavior on blur {
            Spring { response: 0.2; damping: 0.7 }
        }
        Behavior on verticalOffset {
            Spring { response: 0.2; damping: 0.7 }
        }
    }

    // A painted fill, drawn as one picture: the software renderer draws a scaled Rectangle in
    // pieces, and at some positions a 1-pixel gap between them shows the shadow behind.
    GradientRect {
        id: body
        anchors.fill: parent
        radius: 16
        colors: [SystemColors.windowBackground, SystemColors.windowBackground]
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: ThemeMetrics.spacingL

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            GradientRect {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                radius: 14
                colors: root.gradient

                SymbolIcon {
                    objectName: "tileIcon"
                    anchors.centerIn: parent
                    name: root.icon
                    size: Math.round(14 * 1.2)
                    color: "white"
                }
            }

            Text {
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.family: TextStyles.roundedFamily
                font.pixelSize: TextStyles.subheadline
                color: SystemColors.secondaryLabel
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(TextStyles.subheadline * 0.8)
                elide: Text.ElideRight
            }
        }

        Text {
            objectName: "tileValue"
            Layout.fillWidth: true
            text: root.value
            textFormat: Text.PlainText
            font.family: TextStyles.roundedFamily
            font.pixelSize: TextStyles.title2
            font.bold: true
            color: SystemColors.label
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            // A kind of action's name can be long for a quarter of the row: it may shrink
            // further than the figures ever need, rather than be cut.
            minimumPixelSize: Math.floor(TextStyles.title2 * 0.7)
            elide: Text.ElideRight
        }

        Item {
            Layout.fillHeight: true
        }
    }

    GradientStroke {
        anchors.fill: parent
        radius: 16
        lineWidth: 1.5
        colors: ThemeColors.cardBorderGradient
    }
}
