pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A named platform symbol ("mic.fill") drawn from the icon font; nothing when the name is empty.
Text {
    id: root

    property string name
    // The point size of the text the symbol stands in.
    property real size: TextStyle.body

    // Icon glyphs leave a sixth of their box empty, so a box 1.2 × the point size draws a symbol
    // about as tall as the text around it.
    font.family: Symbols.fontFamily
    font.pixelSize: Math.round(size * 1.2)
    text: Symbols.glyph(name)
    visible: name !== ""
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
