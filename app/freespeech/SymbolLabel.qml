pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A symbol and a wrapping line beside it.
Row {
    id: label
    property string text
    property string symbol
    property real size: TextStyle.subheadline
    property ThemePalette colors: Theme.colors
    property color tint: colors.ink
    spacing: 6
    SymbolImage {
        id: labelSymbol
        name: label.symbol
        size: label.size
        color: label.tint
    }
    Text {
        width: label.width - labelSymbol.width - label.spacing
        text: label.text
        font.pixelSize: label.size
        color: label.tint
        wrapMode: Text.Wrap
    }
}
