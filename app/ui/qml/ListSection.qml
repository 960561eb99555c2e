pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A section of a grouped list: an optional header in small capitals, the rows on one `card`
// surface with hairlines between them, and an optional footer. Rows are the children; give the
// section its width.
Column {
    id: root

    property string header
    property string footer
    property ThemePalette colors: Theme.colors
    default property alias rows: body.data

    spacing: 6

    Text {
        x: 16
        width: root.width - 32
        visible: root.header !== ""
        text: root.header.toUpperCase()
        font.pixelSize: TextStyle.footnote
        color: root.colors.inkSecondary
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: root.header
    }
    Rectangle {
        width: root.width
        height: body.implicitHeight
        radius: 12
        color: root.colors.card
        antialiasing: true

        Column {
            id: body
            width: parent.width
        }
    }
    Text {
        x: 16
        width: root.width - 32
        visible: root.footer !== ""
        text: root.footer
        font.pixelSize: TextStyle.footnote
        color: root.colors.inkSecondary
        wrapMode: Text.WordWrap
    }
}
