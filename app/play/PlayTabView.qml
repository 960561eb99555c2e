pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The Play tab. Its hub of races, the road and the quiz games is still being built.
UnbuiltScreenView {
    objectName: "tab.play"
    title: qsTr("Play")
    systemImage: "flag.checkered"
}
