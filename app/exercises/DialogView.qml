pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// Dialog practice: the header with both names, the lines up to the current one as bubbles (the
// learner's indented, the current one outlined, with its hint, sounds and verdict), the done
// card, and the step bar: the microphone dock with "Next" on a spoken learner line, "Next"
// otherwise, the final "Next" at the end. Binds to a DialogModel; starts the current line when
// shown and stops everything when it goes.
//
//   DialogView { exercise: dialog; readiness: env.readiness }   // dialog.finished → next block
ExerciseScreen {
    id: root

    required property DialogModel exercise

    area: "dialog"
    title: root.exercise.title
    Component.onCompleted: exercise.appear()
    Component.onDestruction: if (exercise) exercise.disappear()

    page: Component {
        ExerciseScroll {
            id: scroll
            spacing: 12
            // Follows the conversation: the newest bubble's bottom edge in view.
            followsEnd: true
            barHeight: root.exercise.dockShown ? dock.height : 72

            Column {
                objectName: "dialog.header"
                width: parent.width
                spacing: 4
                LearningText {
                    objectName: "dialog.scene"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    rightToLeft: root.exercise.rightToLeft
                    content: root.exercise.scene
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
                Row {
                    spacing: 12
                    Row {
                        spacing: 4
                        SymbolImage { name: "speaker.wave.2.fill"; size: TextStyle.footnote; color: root.colors.inkSecondary }
                        Text {
                            text: root.exercise.partnerName
                            font.pixelSize: TextStyle.footnote
                            font.weight: Font.DemiBold
                            color: root.colors.inkSecondary
                        }
                    }
                    Row {
                        spacing: 4
                        SymbolImage { name: "person.fill"; size: TextStyle.footnote; color: root.colors.accent }
                        Text {
                            text: root.exercise.learnerName + " = " + qsTr("you")
                            font.pixelSize: TextStyle.footnote
                            font.weight: Font.DemiBold
                            color: root.colors.accent
                        }
                    }
                }
            }

            Repeater {
                model: root.exercise.lines
                delegate: Rectangle {
                    id: bubble
                    required property int position
                    required property bool learner
                    required property string name
                    required property string text
                    required property string hint
                    required property bool current
                    required property bool hasOutcome
                    required property string outcomeMessage
                    required property string outcomeTone
                    required property SoundRowModel sounds
                    readonly property bool spokenHere: bubble.learner && bubble.current && !root.exercise.silent
                    objectName: "dialog.line." + bubble.position
                    x: bubble.learner ? 24 : 0
                    width: scroll.columnWidth - 24
                    height: content.height + 28
                    radius: 20
                    color: !bubble.learner ? root.colors.card : bubble.current ? root.colors.accentSoft : root.colors.secondaryFill
                    border.width: bubble.learner && bubble.current ? 2 : 0.5
                    border.color: bubble.learner && bubble.current ? root.colors.accent : root.colors.border

                    Column {
                        id: content
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 8
                        Row {
                            width: parent.width
                            spacing: 8
                            IconButtonStyle {
                                visible: !bubble.learner
                                size: 32
                                systemImage: "speaker.wave.2.fill"
                                Accessible.name: qsTr("Play")
                                onClicked: root.exercise.hear(bubble.position)
                            }
                            Column {
                                width: parent.width - 40
                                spacing: 4
                                LearningText {
                                    objectName: "dialog.name." + bubble.position
                                    width: parent.width
                                    rightToLeft: root.exercise.rightToLeft
                                    content: bubble.name
                                    font.pixelSize: TextStyle.caption
                                    font.weight: Font.DemiBold
                                    color: root.colors.inkTertiary
                                }
                                LearningText {
                                    objectName: "dialog.text." + bubble.position
                                    width: parent.width
                                    wrapMode: Text.WordWrap
                                    rightToLeft: root.exercise.rightToLeft
                                    content: bubble.text
                                    font.pixelSize: bubble.learner && bubble.current ? TextStyle.title3 : TextStyle.body
                                    font.weight: bubble.learner && bubble.current ? Font.DemiBold : Font.Normal
                                    color: root.colors.ink
                                }
                                LearningText {
                                    objectName: "dialog.hint." + bubble.position
                                    visible: text !== ""
                                    width: parent.width
                                    wrapMode: Text.WordWrap
                                    rightToLeft: root.exercise.rightToLeft
                                    content: bubble.hint
                                    font.pixelSize: TextStyle.footnote
                                    color: root.colors.goldInk
                                }
                            }
                            IconButtonStyle {
                                visible: bubble.learner
                                size: 32
                                systemImage: "ear.fill"
                                Accessible.name: qsTr("Hear the model")
                                onClicked: root.exercise.hear(bubble.position)
                            }
                        }
                        Column {
                            objectName: bubble.hasOutcome ? "dialog.result" : ""
                            visible: bubble.hasOutcome
                            width: parent.width
                            spacing: 4
                            BoundLoader {
                                width: parent.width
                                active: bubble.hasOutcome && bubble.sounds !== null
                                sourceComponent: SoundRowView {
                                    row: bubble.sounds
                                }
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.WordWrap
                                text: bubble.outcomeMessage
                                font.pixelSize: TextStyle.footnote
                                font.weight: Font.DemiBold
                                color: root.colors.named(bubble.outcomeTone)
                            }
                        }
                        CheckHint {
                            visible: bubble.spokenHere && !bubble.hasOutcome
                            width: parent.width
                            check: root.exercise.mic.check
                        }
                    }
                }
            }

            CardModifier {
                objectName: "dialog.done"
                visible: root.exercise.done
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 10
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "checkmark.seal.fill"
                        size: 40
                        color: root.colors.gold
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Dialog done")
                        font.pixelSize: TextStyle.title3
                        font.weight: Font.Bold
                        color: root.colors.ink
                    }
                }
            }

            bar: [
                MicDock {
                    id: dock
                    visible: root.exercise.dockShown
                    width: parent.width
                    check: root.exercise.mic ? root.exercise.mic.check : null
                    models: root.exercise.modelStore
                    note: root.exercise.mic ? root.exercise.mic.note : ""
                    onListen: root.exercise.micTap()
                    onPress: root.exercise.micPress()
                    onRelease: root.exercise.micRelease()
                    onModeChange: root.exercise.micModeChanged()
                    AutoAdvanceButton {
                        objectName: root.exercise.dockShown ? "dialog.next" : ""
                        width: parent.width
                        title: root.exercise.nextTitle
                        armed: root.exercise.armed
                        duration: root.exercise.advanceSeconds
                        onTriggered: root.exercise.advance()
                    }
                },
                AutoAdvanceButton {
                    objectName: !root.exercise.dockShown && !root.exercise.done ? "dialog.next" : ""
                    visible: !root.exercise.dockShown && !root.exercise.done
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
                    title: qsTr("Next")
                    armed: root.exercise.armed
                    duration: root.exercise.advanceSeconds
                    onTriggered: root.exercise.advance()
                },
                PrimaryButtonStyle {
                    objectName: root.exercise.done ? "dialog.next" : ""
                    visible: root.exercise.done
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
                    text: qsTr("Next")
                    onClicked: root.exercise.close()
                }
            ]
        }
    }
}
