pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The listening exercise: the header with the speaker, the hidden text as bars with "Play
// again" (the sentences themselves at the finish), the question card, the result card, and the
// step bar ("To the questions", "Next" after a pick, the final "Next"). Binds to a
// ListeningModel; reads the text when shown and stops when it goes.
//
//   ListeningView { exercise: listening; readiness: env.readiness }   // listening.finished → next block
ExerciseScreen {
    id: root

    required property ListeningModel exercise

    Component.onCompleted: exercise.playAll()
    Component.onDestruction: if (exercise) exercise.stopAll()

    area: "listening"
    title: root.exercise.title
    page: Component {
        ExerciseScroll {

            Column {
                objectName: "listening.header"
                width: parent.width
                spacing: 4
                LearningText {
                    objectName: "listening.scene"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    rightToLeft: root.exercise.rightToLeft
                    content: root.exercise.scene
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
                Row {
                    spacing: 4
                    SymbolImage { name: "speaker.wave.2.fill"; size: TextStyle.footnote; color: root.colors.inkSecondary }
                    Text {
                        text: root.exercise.speakerName
                        font.pixelSize: TextStyle.footnote
                        font.weight: Font.DemiBold
                        color: root.colors.inkSecondary
                    }
                }
            }

            CardModifier {
                objectName: "listening.text"
                visible: !root.exercise.listened || root.exercise.reveal
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 10
                    Item {
                        width: parent.width
                        height: replay.height
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.exercise.listened ? qsTr("Text") : qsTr("Listen")
                            font.pixelSize: TextStyle.footnote
                            font.weight: Font.DemiBold
                            color: root.colors.inkTertiary
                        }
                        Row {
                            id: replay
                            objectName: "listening.replay"
                            anchors.right: parent.right
                            spacing: 4
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("Play again")
                            SymbolImage { name: "arrow.counterclockwise"; size: TextStyle.footnote; color: root.colors.accent }
                            Text {
                                text: qsTr("Play again")
                                font.pixelSize: TextStyle.footnote
                                font.weight: Font.DemiBold
                                color: root.colors.accent
                            }
                            TapHandler { onTapped: root.exercise.playAll() }
                        }
                    }
                    Row {
                        objectName: "listening.bars"
                        visible: !root.exercise.reveal
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: root.exercise.sentences
                            delegate: Rectangle {
                                id: bar
                                required property bool lit
                                width: (parent.width - 6 * (root.exercise.sentences.count - 1)) / Math.max(1, root.exercise.sentences.count)
                                height: 8
                                radius: 4
                                color: bar.lit ? root.colors.accent : root.colors.secondaryFill
                            }
                        }
                    }
                    Text {
                        visible: !root.exercise.reveal
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: qsTr("Listen first. The text appears after the questions.")
                        font.pixelSize: TextStyle.footnote
                        color: root.colors.inkSecondary
                    }
                    Repeater {
                        model: root.exercise.reveal ? root.exercise.sentences : null
                        delegate: LearningText {
                            id: sentenceText
                            required property var model
                            required property int position
                            objectName: "listening.sentence." + sentenceText.position
                            width: parent.width
                            wrapMode: Text.WordWrap
                            rightToLeft: root.exercise.rightToLeft
                            content: sentenceText.model.text
                            font.pixelSize: TextStyle.body
                            color: root.colors.ink
                            TapHandler { onTapped: root.exercise.playSentence(sentenceText.position) }
                        }
                    }
                }
            }

            QuestionCard {
                visible: root.exercise.listened && !root.exercise.complete
                width: parent.width
                exercise: root.exercise
                prefix: "listening"
                readable: true
                onQuestionTapped: root.exercise.playQuestion()
            }

            ResultCard {
                objectName: "listening.done"
                visible: root.exercise.complete
                width: parent.width
                exercise: root.exercise
                hint: qsTr("Tap a sentence to hear it again.")
            }

            bar: [
                AutoAdvanceButton {
                    objectName: !root.exercise.listened ? "listening.next" : ""
                    visible: !root.exercise.listened
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
                    title: qsTr("To the questions")
                    armed: root.exercise.questionsArmed
                    duration: root.exercise.questionsSeconds
                    onTriggered: root.exercise.toQuestions()
                },
                TextExerciseNext {
                    exercise: root.exercise
                    prefix: "listening"
                    asking: root.exercise.listened
                }
            ]
        }
    }
}
