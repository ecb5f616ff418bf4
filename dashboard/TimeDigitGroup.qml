pragma ComponentBehavior: Bound
import QtQuick
import Tarnello

// One field of the clock (hours, minutes or seconds): a tile per character, by position.
Row {
    id: root

    required property string time
    required property real scaleFactor

    spacing: 4 * scaleFactor

    Repeater {
        model: root.time.length
        delegate: TimeDigit {
            required property int index
            digit: root.time.charAt(index)
            scaleFactor: root.scaleFactor
        }
    }
}
