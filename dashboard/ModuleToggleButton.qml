import QtQuick
import QtQuick.Controls
import Tarnello

// One round switch of the module row: the module's symbol in its colour while on, grey while
// off. A click asks for the opposite state (the row decides whether it is taken); the look
// follows `isOn` with a spring, the hover outline with an ease-in-out.
Item {
    id: root

    required property bool isOn
    required property string icon
    required property color color
    property string helpText
    readonly property bool isHovering: mouseArea.containsMouse

    signal toggleRequested(bool on)

    // 0 off, 1 on; moved by the spring, so every colour of the look eases between the two.
    property real onAmount: isOn ? 1 : 0
    property real hoverAmount: isHovering ? 1 : 0
    Behavior on onAmount { Spring { response: 0.3; damping: 0.7 } }
    Behavior on hoverAmount { EaseInOut {} }

    function mix(from, to, amount) {
        const t = Math.max(0, Math.min(1, amount))
        return Qt.rgba(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                       from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t)
    }

    readonly property color offColor: SystemColors.secondaryLabel
    readonly property color outlineOff: SystemColors.withOpacity(offColor, 0.1 + 0.1 * hoverAmount)

    implicitWidth: 24
    implicitHeight: 24

    Rectangle {
        objectName: "moduleToggleFill"
        anchors.fill: parent
        radius: width / 2
        color: root.mix(SystemColors.withOpacity(root.offColor, 0.05), SystemColors.withOpacity(root.color, 0.1), root.onAmount)
        border.width: 1
        border.color: root.mix(root.outlineOff, SystemColors.withOpacity(root.color, 0.3), root.onAmount)
    }

    SymbolIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 12
        color: root.mix(root.offColor, root.color, root.onAmount)
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggleRequested(!root.isOn)
    }

    ToolTip.visible: root.isHovering && root.helpText.length > 0
    ToolTip.text: root.helpText
    ToolTip.delay: 600
}
