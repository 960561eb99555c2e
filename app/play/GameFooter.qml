pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// Under an answered quiz question: the verdict and the button to go on, which goes by itself
// after 0.9 s (right) or 1.8 s (wrong or timed out) once `armed`.
Column {
    id: root

    required property GameRun run
    property bool armed: false
    property ThemePalette colors: Theme.colors

    signal next()

    visible: root.run.answered
    spacing: 10
    leftPadding: 20
    rightPadding: 20
    topPadding: visible ? 10 : 0
    bottomPadding: visible ? 10 : 0
    height: visible ? implicitHeight : 0

    AnswerVerdict {
        visible: root.run.lastCorrect !== undefined
        width: root.width - 40
        correct: root.run.lastCorrect === true
    }
    AutoAdvanceButton {
        objectName: "game.next"
        width: root.width - 40
        title: root.run.round + 1 < root.run.rounds ? qsTr("Next") : qsTr("Result")
        armed: root.armed && root.run.answered
        duration: root.run.lastCorrect === true ? 0.9 : 1.8
        onTriggered: root.next()
    }
}
