pragma Singleton
import QtQuick
import Tarnello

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

    // The interface language's own face: Noto Sans CJK in its Simplified Chinese or Japanese
    // forms (Han characters are drawn differently in the two, and the face holds Latin too),
    // Noto Sans for English. A text in another script falls back to a face that has it.
    readonly property string family: {
        const name = LanguageManager.currentLocale.name
        return familyOf(name)
    }

    // The face of a text written in the language `code` ("zh-Hans", "ja", "en", a locale name),
    // whatever the interface language: fixed texts in Chinese keep the Chinese forms of their
    // Han characters under a Japanese interface, and the reverse.
    function familyOf(code: string): string {
        return LanguageManager.faceOf(code)
    }
    // There is no rounded face among the shipped fonts: the rounded design uses the same family.
    readonly property string roundedFamily: family
    readonly property string monospacedFamily: "Noto Sans Mono"
}
