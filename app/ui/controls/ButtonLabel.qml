pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The label of the filled buttons: an optional symbol, then the text, centred. A text too long
// for the button first drops the symbol, then wraps onto a second line; only a single word too
// long even alone is cut. Without a text the symbol is the whole label and always shows.
Item {
    id: root

    property string text
    property string systemImage
    property color color
    property font font
    property real spacing: 8

    // The text's width on one line, measured apart from the label: the label's own implicit size
    // follows its wrapping, and binding its width to it loops.
    readonly property real textWidth: text === "" ? 0 : Math.ceil(metrics.advanceWidth) + 1
    readonly property real symbolSpacing: text === "" ? 0 : spacing
    // The symbol stays only while it leaves the text its whole width on one line.
    readonly property bool symbolFits: systemImage !== ""
                                       && (text === "" || width <= 0 || symbol.implicitWidth + spacing + textWidth <= width)

    implicitWidth: (systemImage !== "" ? symbol.implicitWidth + symbolSpacing : 0) + textWidth
    implicitHeight: Math.max(symbol.visible ? symbol.implicitHeight : 0, label.contentHeight)

    TextMetrics {
        id: metrics
        font: root.font
        text: root.text
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: symbol.visible ? root.symbolSpacing : 0

        SymbolImage {
            id: symbol
            objectName: "buttonLabel.symbol"
            visible: root.symbolFits
            name: root.systemImage
            size: root.font.pixelSize
            color: root.color
            font.weight: root.font.weight
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            objectName: "buttonLabel.text"
            visible: root.text !== ""
            text: root.text
            color: root.color
            font: root.font
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            width: root.width > 0 ? Math.min(root.textWidth, root.width - (root.symbolFits ? symbol.implicitWidth + root.spacing : 0))
                                  : root.textWidth
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
