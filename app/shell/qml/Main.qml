import QtQuick
import QtQuick.Window

Window {
    id: root
    width: 390
    height: 844
    visible: true
    title: "Quendal"
    color: "#F7F3EC"

    Text {
        anchors.centerIn: parent
        text: "Quendal"
        font.pixelSize: 34
        font.weight: Font.Bold
        color: "#1E1A16"
    }
}
