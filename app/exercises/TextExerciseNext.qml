pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The "Next" of a text exercise's step bar, named "<prefix>.next" while it shows: after a pick,
// counting down to the next question, and at the finish, closing the exercise. Fills the bar.
//
//   TextExerciseNext { exercise: root.exercise; prefix: "reading"; asking: root.exercise.showQuestions }
Item {
    id: next

    required property TextExercise exercise
    property string prefix
    // The questions show.
    property bool asking
    property ThemePalette colors: Theme.colors

    anchors.fill: parent

    AutoAdvanceButton {
        objectName: next.asking && !next.exercise.complete ? next.prefix + ".next" : ""
        visible: next.asking && !next.exercise.complete && next.exercise.picked
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
        title: qsTr("Next")
        armed: next.exercise.answerDone
        duration: next.exercise.nextSeconds
        onTriggered: next.exercise.next()
    }
    PrimaryButtonStyle {
        objectName: next.exercise.complete ? next.prefix + ".next" : ""
        visible: next.exercise.complete
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
        text: qsTr("Next")
        onClicked: next.exercise.close()
    }
}
