pragma ComponentBehavior: Bound
import QtQuick

// A scrolling column of its children: at most `maxWidth` wide and at least `sideInset` from each
// side, centred unless `centred` is false (then `sideInset` from the leading side), `topInset`
// from the top and `bottomInset` from the end.
//
//   ColumnScroll { sideInset: 20; maxWidth: 640; spacing: 28; Text { width: parent.width … } }
Flickable {
    id: scroll

    default property alias items: column.data
    property real topInset: 16
    property real bottomInset: 16
    property real sideInset: 16
    property real maxWidth: Infinity
    property real spacing: 16
    property bool centred: true
    readonly property real columnWidth: column.width

    contentHeight: column.implicitHeight + topInset + bottomInset
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        y: scroll.topInset
        width: Math.min(scroll.width - 2 * scroll.sideInset, scroll.maxWidth)
        x: scroll.centred ? (scroll.width - width) / 2 : scroll.sideInset
        spacing: scroll.spacing
    }
}
