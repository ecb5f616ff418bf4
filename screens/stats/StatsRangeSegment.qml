import QtQuick
import Tarnello

// One segment of the range picker: its text, raised while selected; a click picks it.
Rectangle {
    id: root

    property int days
    property string textKey
    property bool selected
    signal picked()

    objectName: "statsRange-" + days
    radius: height / 2
    color: selected ? SystemColors.controlBackground : "transparent"
    border.width: selected ? 0.5 : 0
    border.color: SystemColors.withOpacity(SystemColors.label, 0.12)

    Text {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: LanguageManager.text(root.textKey, LanguageManager.revision)
        textFormat: Text.PlainText
        font.family: TextStyles.family
        font.pixelSize: TextStyles.callout
        font.weight: root.selected ? Font.DemiBold : Font.Normal
        color: SystemColors.label
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.picked()
    }
}
