import QtQuick

// A symbol's bounce: a quick swell and a settle with a slight give, played on the `bounce` factor
// of `item` (which multiplies it into its scale).
//
//   property real bounce: 1; scale: bounce; onFilledChanged: pop.restart()
//   SymbolBounce { id: pop; item: star }
SequentialAnimation {
    id: root

    property QtObject item

    NumberAnimation { target: root.item; property: "bounce"; to: 1.2; duration: 110; easing.type: Easing.OutQuad }
    NumberAnimation { target: root.item; property: "bounce"; to: 1; duration: 260; easing.type: Easing.OutBack }
}
