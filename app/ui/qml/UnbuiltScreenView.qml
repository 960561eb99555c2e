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

    EmptyStateView {
        anchors.fill: parent
        title: root.title
        systemImage: root.systemImage
        description: qsTr("This part of Quendal is still being built.")
    }
}
