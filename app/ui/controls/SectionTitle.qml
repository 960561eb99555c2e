pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A section heading: the title in bold, and under it an optional detail that wraps as far as it needs.
Column {
    id: root

    property string title
    property string detail
    property ThemePalette colors: Theme.colors

    spacing: 2
    Accessible.role: Accessible.Heading
    Accessible.name: detail !== "" ? title + ", " + detail : title

    Text {
        width: root.width
        text: root.title
        font.pixelSize: TextStyle.title3
        font.weight: Font.Bold
        color: root.colors.ink
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
    Text {
        width: root.width
        visible: root.detail !== ""
        text: root.detail
        font.pixelSize: TextStyle.subheadline
        color: root.colors.inkSecondary
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
}
