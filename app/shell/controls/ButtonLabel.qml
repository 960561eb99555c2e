import QtQuick
import Quendal

// The label of the filled buttons: an optional symbol, then the text, centred on one line.
Item {
    id: root

    property string text
    property string systemImage
    property color color
    property font font
    property real spacing: 8

    implicitWidth: (symbol.visible ? symbol.implicitWidth + spacing : 0) + label.implicitWidth
    implicitHeight: Math.max(symbol.visible ? symbol.implicitHeight : 0, label.implicitHeight)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: symbol.visible ? root.spacing : 0

        SymbolImage {
            id: symbol
            name: root.systemImage
            size: root.font.pixelSize
            color: root.color
            font.weight: root.font.weight
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            text: root.text
            color: root.color
            font: root.font
            elide: Text.ElideRight
            maximumLineCount: 1
            width: Math.min(implicitWidth, root.width - (symbol.visible ? symbol.width + root.spacing : 0))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
