import QtQuick
import Tarnello

// A Loader whose item fades in each time it is made (the screens' default insertion). Its item
// goes at once when it is unloaded.
Loader {
    id: root

    onLoaded: appear.restart()

    readonly property DefaultFade appear: DefaultFade {
        target: root
        property: "opacity"
        from: 0
        to: 1
    }
}
