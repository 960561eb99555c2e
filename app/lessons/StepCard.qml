pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The card of a lesson step, as wide as its column: its children stacked, `spacing` apart.
//
//   StepCard { colors: root.colors; StepWord { … } Text { … } }
CardModifier {
    id: card

    default property alias items: stack.data
    property real spacing: 8

    width: parent.width
    padding: 20

    Column {
        id: stack
        width: parent.width
        spacing: card.spacing
    }
}
