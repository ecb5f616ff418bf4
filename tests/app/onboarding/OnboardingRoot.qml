import QtQuick
import Tarnello

// What the root does with the introduction: hands its flag in and takes the change back.
Item {
    id: root

    property bool isFirstLaunch: true

    OnboardingView {
        objectName: "onboarding"
        anchors.fill: parent
        isFirstLaunch: root.isFirstLaunch
        onIsFirstLaunchChanged: root.isFirstLaunch = isFirstLaunch
    }
}
