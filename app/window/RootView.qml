pragma ComponentBehavior: Bound
import QtQuick
import Tarnello

// The window's content: exactly one of three screens, as the application's two flags say: the
// language picker until a language is confirmed, then the onboarding while this is the first
// launch, then the main view. Each step fades.
Item {
    id: root

    required property TarnelloApp app

    readonly property int screen: !app.hasSelectedLanguage ? 0 : (app.isFirstLaunch ? 1 : 2)
    // The least width of the screen shown: the main view's, else the window's own.
    readonly property var shownMainView: mainView.count > 0 ? mainView.itemAt(0) : null
    readonly property real minimumWidth: shownMainView ? shownMainView.minimumWidth : 600

    // The first launch's two screens are loaded by their address, so that their types load only
    // on a first launch, not with every window.
    FadingScreen {
        id: picker
        objectName: "languagePickerScreen"
        shown: root.screen === 0

        Loader {
            id: pickerView
            anchors.fill: parent
            active: picker.live
            source: "../languagepicker/LanguageSelectionView.qml"
        }
        Binding {
            target: pickerView.item
            property: "hasSelectedLanguage"
            value: root.app.hasSelectedLanguage
            when: pickerView.item !== null
        }
        Connections {
            target: pickerView.item
            ignoreUnknownSignals: true
            // The view's type is not known here, by design: its signal is looked up when loaded.
            function onHasSelectedLanguageChanged() { root.app.hasSelectedLanguage = pickerView.item.hasSelectedLanguage } // qmllint disable
        }
    }

    FadingScreen {
        id: onboarding
        objectName: "onboardingScreen"
        shown: root.screen === 1

        Loader {
            id: onboardingView
            anchors.fill: parent
            active: onboarding.live
            source: "../onboarding/OnboardingView.qml"
        }
        Binding {
            target: onboardingView.item
            property: "isFirstLaunch"
            value: root.app.isFirstLaunch
            when: onboardingView.item !== null
        }
        Connections {
            target: onboardingView.item
            ignoreUnknownSignals: true
            function onIsFirstLaunchChanged() { root.app.isFirstLaunch = onboardingView.item.isFirstLaunch } // qmllint disable
        }
    }

    FadingScreen {
        id: main
        objectName: "mainScreen"
        shown: root.screen === 2

        Repeater {
            id: mainView
            model: main.live ? 1 : 0

            ContentView {
                objectName: "mainView"
                width: main.width
                height: main.height
            }
        }
    }
}
