pragma ComponentBehavior: Bound
import QtQuick

// The scrolling column of the words' screens and sheets: its sections, `spacing` apart, inset 16
// from the sides, `topInset` from the top and 20 from the end.
//
//   SectionScroll { objectName: "wordDetail.scroll"; anchors.fill: parent; Text { … } }
Flickable {
    id: flick

    default property alias sections: column.data
    property real topInset: 12
    property real spacing: 20

    contentHeight: column.implicitHeight + topInset + 20
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 16
        y: flick.topInset
        width: flick.width - 32
        spacing: flick.spacing
    }
}
