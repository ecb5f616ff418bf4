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

    FadingScreen {
        id: picker
        objectName: "languagePickerScreen"
        shown: root.screen === 0

        Repeater {
            model: picker.live ? 1 : 0

            LanguageSelectionView {
                width: picker.width
                height: picker.height
                hasSelectedLanguage: root.app.hasSelectedLanguage
                onHasSelectedLanguageChanged: root.app.hasSelectedLanguage = hasSelectedLanguage
            }
        }
    }

    FadingScreen {
        id: onboarding
        objectName: "onboardingScreen"
        shown: root.screen === 1

        Repeater {
            model: onboarding.live ? 1 : 0

            OnboardingView {
                width: onboarding.width
                height: onboarding.height
                isFirstLaunch: root.app.isFirstLaunch
                onIsFirstLaunchChanged: root.app.isFirstLaunch = isFirstLaunch
            }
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
