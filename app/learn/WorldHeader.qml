pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A picture banner for the top of a feature screen, with an optional explanation under it. The
// title is not drawn: it is what a screen reader announces for the whole header.
//
//   WorldHeader { image: "header-sounds.jpg"; title: "Sounds"; subtitle: "…"; pictureHeight: 140 }
Rectangle {
    id: root

    // A built-in picture by file name; an empty band when there is none.
    property string image
    property string title
    property string subtitle
    property real pictureHeight: 140
    property ThemePalette colors: Theme.colors

    implicitWidth: 358
    implicitHeight: column.implicitHeight
    radius: 20
    color: colors.card
    antialiasing: true

    Accessible.role: Accessible.Graphic
    Accessible.name: title

    Column {
        id: column
        width: parent.width

        WorldMapPicture {
            objectName: "header.picture"
            width: parent.width
            height: root.pictureHeight
            resourceName: root.image
            topRadius: root.radius
            // Without a subtitle the picture is the whole header: round at the bottom too.
            bottomRadius: root.subtitle === "" ? root.radius : 0
            Accessible.ignored: true
        }
        Text {
            objectName: "header.subtitle"
            visible: root.subtitle !== ""
            x: 16
            width: parent.width - 32
            topPadding: 12
            bottomPadding: 12
            text: root.subtitle
            wrapMode: Text.Wrap
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
            Accessible.ignored: true
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        antialiasing: true
        border.width: 0.5
        border.color: Qt.rgba(root.colors.border.r, root.colors.border.g, root.colors.border.b, 0.6)
    }
}
