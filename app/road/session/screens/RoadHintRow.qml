import QtQuick
import Quendal

// A hint of the road game: a light bulb and the text, on an orange-tinted card. With `symbol`
// "ear" and a white card it is the note row.
//
//   RoadHintRow { width: parent.width; text: game.hint }
Rectangle {
    id: root

    property string text
    property string symbol: "lightbulb.fill"
    property color symbolColor: colors.gold
    property color fill: Qt.rgba(1, 0.58, 0, 0.2)
    property ThemePalette colors: Theme.colors

    implicitHeight: label.implicitHeight + 20
    radius: 14
    color: fill

    Row {
        x: 10
        y: 10
        spacing: 8
        SymbolImage {
            name: root.symbol
            size: TextStyle.subheadline
            color: root.symbolColor
        }
        Text {
            id: label
            width: root.width - 20 - 8 - TextStyle.subheadline * 1.2
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: TextStyle.subheadline
            color: "white"
        }
    }
}
