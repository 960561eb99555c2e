pragma ComponentBehavior: Bound
import QtQuick

// The chooser's card grid: as many columns of at least 320 points as fit, 14 points apart, each
// card as wide as its column. Give it the model and the card delegate.
Grid {
    id: grid

    property alias model: repeater.model
    property alias delegate: repeater.delegate
    readonly property real minimumColumn: 320
    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

    columns: Math.max(1, Math.floor((width + columnSpacing) / (minimumColumn + columnSpacing)))
    columnSpacing: 14
    rowSpacing: 14

    Repeater {
        id: repeater
        onItemAdded: (index, item) => item.width = Qt.binding(() => grid.cellWidth)
    }
}
