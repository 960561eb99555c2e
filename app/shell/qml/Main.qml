import QtQuick
import QtQuick.Window
import Quendal

Window {
    id: root
    width: 390
    height: 844
    visible: true
    title: "Quendal"
    color: Theme.colors.background

    Text {
        anchors.centerIn: parent
        text: "Quendal"
        font.pixelSize: TextStyle.largeTitle
        font.weight: Font.Bold
        color: Theme.colors.ink
    }
}
