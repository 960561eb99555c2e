import QtQuick
import QtQuick.Window
import Quendal

// A screen with an error banner over the package and check areas, for the offscreen test.
Window {
    id: window
    width: 390
    height: 500
    visible: true
    title: "Error banner"
    color: Theme.colors.background

    property QtObject center: null

    ErrorBanner {
        objectName: "banner"
        anchors.fill: parent
        center: window.center
        areas: ["package", "check"]

        Rectangle {
            objectName: "screen.content"
            anchors.fill: parent
            color: Theme.colors.secondaryFill
            Text {
                anchors.centerIn: parent
                text: "Practice"
                font.pixelSize: TextStyle.title
                color: Theme.colors.ink
            }
        }
    }
}
