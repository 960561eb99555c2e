pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The honest stand-in for a screen whose part of the application is not built yet: its title
// and a line saying so, nothing that looks like a working screen.
Rectangle {
    id: root

    required property string title
    property string systemImage
    property ThemePalette colors: Theme.colors

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 12

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.systemImage
            size: TextStyle.largeTitle
            color: root.colors.inkTertiary
        }
        Text {
            objectName: "unbuilt.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            font.pixelSize: TextStyle.title2
            font.weight: Font.Bold
            color: root.colors.ink
            Accessible.role: Accessible.Heading
        }
        Text {
            objectName: "unbuilt.note"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("This part of Quendal is still being built.")
            font.pixelSize: TextStyle.body
            color: root.colors.inkSecondary
        }
    }
}
