pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Tarnello

// The program's one window. It shows exactly one of three screens, as the application's two
// flags say: the language picker until a language is confirmed, then the onboarding while this
// is the first launch, then the main view; each step fades. The window keeps the desktop's own
// decorations but shows no title text, and offers the New command as Ctrl+N from any of the
// program's windows.
Window {
    id: root

    required property TarnelloApp app

    readonly property int screen: !app.hasSelectedLanguage ? 0 : (app.isFirstLaunch ? 1 : 2)

    title: ""
    visible: true
    color: ThemeColors.windowBackground
    width: 720
    height: 860
    minimumWidth: 600
    minimumHeight: 550

    Shortcut {
        objectName: "newShortcutCommand"
        sequences: ["Ctrl+N"]
        context: Qt.ApplicationShortcut
        onActivated: root.app.requestNewShortcut()
    }

    FadingScreen {
        objectName: "languagePickerScreen"
        shown: root.screen === 0
        sourceComponent: LanguageSelectionView {
            hasSelectedLanguage: root.app.hasSelectedLanguage
            onHasSelectedLanguageChanged: root.app.hasSelectedLanguage = hasSelectedLanguage
        }
    }

    FadingScreen {
        objectName: "onboardingScreen"
        shown: root.screen === 1
        sourceComponent: OnboardingView {
            isFirstLaunch: root.app.isFirstLaunch
            onIsFirstLaunchChanged: root.app.isFirstLaunch = isFirstLaunch
        }
    }

    FadingScreen {
        objectName: "mainScreen"
        shown: root.screen === 2
        sourceComponent: ContentView {}
    }
}
