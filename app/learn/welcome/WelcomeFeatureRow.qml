pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A feature of the package step: its symbol in a 32-point column, the title above the text.
Item {
    id: root

    property string symbol
    property string title
    property string text
    property ThemePalette colors: Theme.colors

    implicitHeight: Math.max(texts.implicitHeight, 28)
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + text

    SymbolImage {
        width: 32
        name: root.symbol
        size: TextStyle.title
        color: root.colors.accent
    }
    Column {
        id: texts
        x: 44
        width: root.width - 44
        spacing: 2
        Text {
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        Text {
            width: parent.width
            text: root.text
            wrapMode: Text.Wrap
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
    }
}
