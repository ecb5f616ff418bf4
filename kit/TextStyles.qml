pragma Singleton
import QtQuick

// The text styles of the screens as fixed pixel sizes, in one place. Points are logical pixels.
QtObject {
    id: root

    readonly property int largeTitle: 26
    readonly property int title: 22
    readonly property int title2: 17
    readonly property int title3: 15
    readonly property int headline: 13 // bold
    readonly property int body: 13
    readonly property int callout: 12
    readonly property int subheadline: 11
    readonly property int footnote: 10
    readonly property int caption: 10
    readonly property int caption2: 10

    // Noto Sans for Latin text; fontconfig falls back to Noto Sans CJK for Chinese and Japanese.
    readonly property string family: "Noto Sans"
    // There is no rounded face among the shipped fonts: the rounded design uses the same family.
    readonly property string roundedFamily: family
    readonly property string monospacedFamily: "Noto Sans Mono"
}
