import QtQuick
import Tarnello

// The window's content: exactly one of three screens, as the application's two flags say: the
// language picker until a language is confirmed, then the onboarding while this is the first
// launch, then the main view. Each step fades.
Item {
    id: root

    required property TarnelloApp app

    readonly property int screen: !app.hasSelectedLanguage ? 0 : (app.isFirstLaunch ? 1 : 2)

    FadingScreen {
        id: picker
        objectName: "languagePickerScreen"
        shown: root.screen === 0

        Loader {
            anchors.fill: parent
            active: picker.live
            sourceComponent: LanguageSelectionView {
                hasSelectedLanguage: root.app.hasSelectedLanguage
                onHasSelectedLanguageChanged: root.app.hasSelectedLanguage = hasSelectedLanguage
            }
        }
    }

    FadingScreen {
        id: onboarding
        objectName: "onboardingScreen"
        shown: root.screen === 1

        Loader {
            anchors.fill: parent
            active: onboarding.live
            sourceComponent: OnboardingView {
                isFirstLaunch: root.app.isFirstLaunch
                onIsFirstLaunchChanged: root.app.isFirstLaunch = isFirstLaunch
            }
        }
    }

    FadingScreen {
        id: main
        objectName: "mainScreen"
        shown: root.screen === 2

        Loader {
            objectName: "mainView"
            anchors.fill: parent
            active: main.live
            sourceComponent: ContentView {}
        }
    }
}
