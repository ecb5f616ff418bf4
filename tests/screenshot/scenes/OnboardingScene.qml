import QtQuick
import Tarnello

// The introduction at one page: `page`, else the state's "page" (--state page=N), else 0.
Item {
    id: root

    property var sceneState: ({})
    property int page: Number(sceneState.page ?? 0)

    OnboardingView {
        anchors.fill: parent
        currentPage: root.page
    }
}
