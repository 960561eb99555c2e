import QtQuick
import Quendal

// The first-run welcome. Its flow (languages, level, the tour video) is still being built; until
// then it says so and can be closed, which ends the welcome.
UnbuiltScreenView {
    id: root
    objectName: "welcome"
    title: qsTr("Welcome to Quendal")
    systemImage: "sparkles"

    // The learner closed the welcome.
    signal closed()

    PrimaryButtonStyle {
        objectName: "welcome.close"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        text: qsTr("Close")
        onClicked: root.closed()
    }
}
