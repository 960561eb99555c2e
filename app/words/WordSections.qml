pragma ComponentBehavior: Bound
import QtQuick

// The scrolling column of a word's screens (its detail, its history): the sections, 20 apart,
// inset 16 from the sides.
//
//   WordSections { objectName: "wordDetail.scroll"; anchors.fill: parent; Text { … } }
Flickable {
    id: flick

    default property alias sections: column.data

    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 16
        y: 12
        width: flick.width - 32
        spacing: 20
    }
}
