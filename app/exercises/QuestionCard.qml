pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The current question of a listening or reading text: "Question n of m", the question (a
// button that reads it again where `readable`), the verdict once picked and the options.
// Binds to a ListeningModel or ReadingModel; `prefix` starts the identifiers ("listening").
CardModifier {
    id: root

    required property TextExercise exercise
    property string prefix
    property bool readable: false

    signal questionTapped()

    Column {
        width: parent.width
        spacing: 12

        Text {
            text: root.exercise.questionCaption
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.colors.inkTertiary
        }
        Row {
            objectName: root.prefix + ".question"
            width: parent.width
            spacing: 8
            // The speaker leads the question on its reading side.
            LayoutMirroring.enabled: root.exercise.rightToLeft
            Accessible.role: root.readable ? Accessible.Button : Accessible.StaticText
            Accessible.name: root.exercise.questionText
            SymbolImage {
                visible: root.readable
                y: 3
                name: "speaker.wave.2.fill"
                size: TextStyle.title3
                color: root.colors.accent
            }
            LearningText {
                objectName: root.prefix + ".questionText"
                width: parent.width - (root.readable ? 32 : 0)
                wrapMode: Text.WordWrap
                rightToLeft: root.exercise.rightToLeft
                content: root.exercise.questionText
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
            TapHandler {
                enabled: root.readable
                onTapped: root.questionTapped()
            }
        }
        AnswerVerdict {
            visible: root.exercise.picked
            width: parent.width
            correct: root.exercise.pickedRight
        }
        Column {
            width: parent.width
            spacing: 10
            Repeater {
                model: root.exercise.options
                delegate: AnswerButtonStyle {
                    id: answer
                    required property var model
                    required property int option
                    objectName: root.prefix + ".answer." + answer.option
                    width: parent.width
                    text: answer.model.text
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    enabled: !root.exercise.picked
                    answerState: answer.model.state
                    onClicked: root.exercise.pick(answer.option)
                }
            }
        }
    }
}
