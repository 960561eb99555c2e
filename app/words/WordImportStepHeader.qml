pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The header of an import step: its number in a filled circle, then its title.
Row {
    id: root

    property int number: 1
    property string title
    property ThemePalette colors: Theme.colors

    spacing: 8
    Accessible.role: Accessible.Heading
    Accessible.name: number + ". " + title

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 11
        color: root.colors.accentFill
        antialiasing: true
        Text {
            anchors.centerIn: parent
            text: root.number
            font.pixelSize: TextStyle.caption
            font.weight: Font.Black
            color: "white"
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font.pixelSize: TextStyle.headline
        font.weight: Font.DemiBold
        color: root.colors.ink
    }
}
