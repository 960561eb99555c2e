pragma ComponentBehavior: Bound
import QtQuick

// An exercise's page of one scrolling column (its children) over the step bar (`bar`).
//
//   ExerciseScroll { QuestionCard { … }; bar: [ PrimaryButtonStyle { … } ] }
Item {
    id: scroll

    default property alias content: column.data
    property alias bar: stepBar.data
    property real barHeight: 72
    property real spacing: 16
    // Keeps the column's end in view as it grows (a conversation's newest line).
    property bool followsEnd: false
    readonly property real columnWidth: column.width

    Flickable {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: stepBar.top; topMargin: 8 }
        contentHeight: column.height + 24
        clip: true
        onContentHeightChanged: if (scroll.followsEnd) contentY = Math.max(0, contentHeight - height)

        Column {
            id: column
            x: 20
            y: 12
            width: Math.min(640, parent.width - 40)
            spacing: scroll.spacing
        }
    }

    Item {
        id: stepBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: scroll.barHeight
    }
}
