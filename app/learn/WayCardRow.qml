pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A row of the Learn home's path card: a symbol in a 28-point column beside an optional
// overline, a headline and a detail line.
Item {
    id: root

    property string symbol
    property color tint
    property string overline
    property string title
    property string detail
    property ThemePalette colors: Theme.colors

    implicitHeight: lines.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: Array.from([overline, title, detail]).filter(t => t !== "").join(", ")

    SymbolImage {
        width: 28
        name: root.symbol
        size: TextStyle.title3
        color: root.tint
    }
    Column {
        id: lines
        x: 40
        width: root.width - 40
        spacing: 2
        Text {
            visible: root.overline !== ""
            width: parent.width
            text: root.overline
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.colors.inkSecondary
        }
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
            text: root.detail
            wrapMode: Text.Wrap
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
    }
}
