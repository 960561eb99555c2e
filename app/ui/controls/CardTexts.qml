pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A card row's title over its subtitle: the title on one line, the subtitle wrapped.
//
//   CardTexts { width: parent.width - 32; title: row.title; subtitle: row.subtitle; colors: root.colors }
Column {
    id: texts

    property string title
    property string subtitle
    property real subtitleSize: TextStyle.footnote
    property ThemePalette colors: Theme.colors

    spacing: 3

    Text {
        width: parent.width
        text: texts.title
        elide: Text.ElideRight
        font.pixelSize: TextStyle.body
        font.weight: Font.DemiBold
        color: texts.colors.ink
    }
    Text {
        width: parent.width
        text: texts.subtitle
        wrapMode: Text.Wrap
        font.pixelSize: texts.subtitleSize
        color: texts.colors.inkSecondary
    }
}
