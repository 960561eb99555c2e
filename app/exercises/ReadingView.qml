pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The reading exercise: the header with the kind of text and "Read along" / "Stop", the text
// (each sentence tappable, the one being read highlighted), the glossary until the questions,
// the question card, the result card, and the step bar ("To the questions", "Next" after a
// pick, the final "Next"). Binds to a ReadingModel; reads nothing until asked and stops when it
// goes.
//
//   ReadingView { exercise: reading; readiness: env.readiness }   // reading.finished → next block
ExerciseScreen {
    id: root

    required property ReadingModel exercise

    Component.onDestruction: if (exercise) exercise.stopAll()

    area: "reading"
    title: root.exercise.title
    page: Component {
        ExerciseScroll {

            Item {
                objectName: "reading.header"
                width: parent.width
                height: readAll.implicitHeight
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    SymbolImage { name: "doc.text"; size: TextStyle.footnote; color: root.colors.inkSecondary }
                    Text {
                        text: root.exercise.kind
                        font.pixelSize: TextStyle.footnote
                        font.weight: Font.DemiBold
                        color: root.colors.inkSecondary
                    }
                }
                SecondaryButtonStyle {
                    id: readAll
                    objectName: "reading.readAll"
                    anchors.right: parent.right
                    compact: true
                    text: root.exercise.reading ? qsTr("Stop") : qsTr("Read along")
                    systemImage: root.exercise.reading ? "stop.fill" : "play.fill"
                    font.pixelSize: TextStyle.footnote
                    onClicked: root.exercise.toggleReadAlong()
                }
            }

            CardModifier {
                objectName: "reading.text"
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: root.exercise.sentences
                        delegate: Rectangle {
                            id: sentenceRow
                            required property int position
                            required property int number
                            required property string text
                            required property bool lit
                            objectName: "reading.sentence." + sentenceRow.number
                            width: parent.width
                            height: sentence.implicitHeight + 6
                            radius: 8
                            color: sentenceRow.lit ? root.colors.accentSoft : "transparent"
                            LearningText {
                                id: sentence
                                x: 6
                                y: 3
                                width: parent.width - 12
                                wrapMode: Text.WordWrap
                                rightToLeft: root.exercise.rightToLeft
                                content: sentenceRow.text
                                font.pixelSize: TextStyle.body
                                color: root.colors.ink
                            }
                            TapHandler { onTapped: root.exercise.playSentence(sentenceRow.position) }
                        }
                    }
                }
            }

            CardModifier {
                objectName: "reading.glossary"
                visible: !root.exercise.showQuestions && root.exercise.glossary.count > 0
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 8
                    Text {
                        text: qsTr("Words to know")
                        font.pixelSize: TextStyle.footnote
                        font.weight: Font.DemiBold
                        color: root.colors.inkTertiary
                    }
                    Repeater {
                        model: root.exercise.glossary
                        delegate: Row {
                            id: gloss
                            required property string word
                            required property string meaning
                            width: parent.width
                            spacing: 8
                            Text {
                                id: glossWord
                                width: Math.max(90, implicitWidth)
                                text: gloss.word
                                font.pixelSize: TextStyle.subheadline
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                            }
                            Text {
                                width: gloss.width - glossWord.width - 8
                                wrapMode: Text.WordWrap
                                text: gloss.meaning
                                font.pixelSize: TextStyle.subheadline
                                color: root.colors.inkSecondary
                            }
                        }
                    }
                }
            }

            QuestionCard {
                visible: root.exercise.showQuestions && !root.exercise.complete
                width: parent.width
                exercise: root.exercise
                prefix: "reading"
            }

            ResultCard {
                objectName: "reading.done"
                visible: root.exercise.complete
                width: parent.width
                exercise: root.exercise
            }

            bar: [
                PrimaryButtonStyle {
                    objectName: !root.exercise.showQuestions ? "reading.next" : ""
                    visible: !root.exercise.showQuestions
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
                    text: qsTr("To the questions")
                    onClicked: root.exercise.toQuestions()
                },
                TextExerciseNext {
                    exercise: root.exercise
                    prefix: "reading"
                    asking: root.exercise.showQuestions
                }
            ]
        }
    }
}
