pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One page of the welcome: grouped sections in a scrolling column over the page background, and
// an optional bar pinned to the bottom edge over the background at 92 %.
//
//   WelcomePage { title: "Your level"; bottomBar: PrimaryButtonStyle { … }; ListSection { … } }
Rectangle {
    id: root

    property string title
    property Item bottomBar: null
    property ThemePalette colors: Theme.colors
    default property alias sections: column.data

    color: colors.background
    onBottomBarChanged: if (bottomBar) { bottomBar.parent = barHolder; bottomBar.width = Qt.binding(() => barHolder.width) }

    Flickable {
        id: flick
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.visible ? bar.top : parent.bottom }
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: (flick.width - width) / 2
            y: 12
            width: Math.min(flick.width - 32, 640)
            spacing: 24
        }
    }

    Rectangle {
        id: bar
        objectName: "welcome.bottomBar"
        visible: root.bottomBar !== null
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: barHolder.childrenRect.height + 16
        color: Qt.rgba(root.colors.background.r, root.colors.background.g, root.colors.background.b, 0.92)

        Item {
            id: barHolder
            x: 16
            y: 8
            width: parent.width - 32
            height: childrenRect.height
        }
    }
}
