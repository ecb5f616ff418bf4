import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnello

// What the main view scrolls: the header, the cards and the footer. The main view makes it anew
// at every language change, so every text is looked up again and every card starts afresh.
ScrollView {
    id: root

    required property MainWindowModel model

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    ColumnLayout {
        width: root.availableWidth
        spacing: 16

        MainHeader {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            model: root.model
        }

        Item {
            Layout.preferredHeight: 20
        }

        LogoFooterView {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 16
        }
    }
}
