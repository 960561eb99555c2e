pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The grammar round: the rule card (title, lines, examples to tap), the cards (header, sentence,
// prompt, options or word pieces, verdict and solution, "Next") and the summary with "Done".
// Binds to a GrammarRoundModel; starts it when shown and stops its sound when it goes.
//
//   GrammarRoundView { exercise: round; readiness: env.readiness }   // round.finished → next block
ExerciseScreen {
    id: root

    required property GrammarRoundModel exercise

    Component.onCompleted: exercise.start()
    Component.onDestruction: if (exercise) exercise.disappear()

    area: "grammar"
    title: root.exercise.title
    page: Component {
        Item {
            // --- Rule card
            Item {
                objectName: "grammar.rule"
                visible: root.exercise.phase === GrammarRoundModel.Rule
                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: 8 }

                ColumnScroll {
                    anchors { left: parent.left; right: parent.right; top: parent.top; bottom: start.top; bottomMargin: 12 }
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    centred: false
                    sideInset: 20
                    maxWidth: 640
                    topInset: 12
                    bottomInset: 12
                    spacing: 16

                    LearningText {
                        objectName: "grammar.ruleTitle"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        rightToLeft: root.exercise.sentenceRightToLeft
                        content: root.exercise.ruleTitle
                        font.pixelSize: TextStyle.title
                        font.weight: Font.Bold
                        color: root.colors.ink
                    }
                    LanguageText {
                        objectName: "grammar.ruleTitleTranslation"
                        visible: text !== ""
                        width: parent.width
                        wrapMode: Text.WordWrap
                        rightToLeft: root.exercise.translationsRightToLeft
                        content: root.exercise.ruleTitleTranslation
                        font.pixelSize: TextStyle.title3
                        color: root.colors.goldInk
                    }
                    CardModifier {
                        width: parent.width
                        Column {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: root.exercise.ruleLines
                                delegate: Column {
                                    id: ruleLine
                                    required property int position
                                    required property string text
                                    required property string translation
                                    width: parent.width
                                    spacing: 2
                                    LearningText {
                                        objectName: "grammar.ruleLine." + ruleLine.position
                                        width: parent.width
                                        wrapMode: Text.WordWrap
                                        rightToLeft: root.exercise.sentenceRightToLeft
                                        content: ruleLine.text
                                        font.pixelSize: TextStyle.body
                                        color: root.colors.inkSecondary
                                    }
                                    LanguageText {
                                        objectName: "grammar.ruleLineTranslation." + ruleLine.position
                                        visible: text !== ""
                                        width: parent.width
                                        wrapMode: Text.WordWrap
                                        rightToLeft: root.exercise.translationsRightToLeft
                                        content: ruleLine.translation
                                        font.pixelSize: TextStyle.footnote
                                        color: root.colors.goldInk
                                    }
                                }
                            }
                        }
                    }
                    CardModifier {
                        width: parent.width
                        Column {
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: root.exercise.examples
                                delegate: Column {
                                    id: example
                                    required property int position
                                    required property string text
                                    required property string span
                                    required property string translation
                                    objectName: "grammar.example." + position
                                    width: parent.width
                                    spacing: 4
                                    Accessible.role: Accessible.Button
                                    Accessible.name: text
                                    Row {
                                        width: parent.width
                                        spacing: 10
                                        // The speaker leads the example on its reading side.
                                        LayoutMirroring.enabled: root.exercise.sentenceRightToLeft
                                        SymbolImage { y: 3; name: "speaker.wave.2.fill"; size: TextStyle.title3; color: root.colors.accent }
                                        LearningText {
                                            objectName: "grammar.exampleText." + example.position
                                            width: parent.width - 40
                                            wrapMode: Text.WordWrap
                                            rightToLeft: root.exercise.sentenceRightToLeft
                                            textFormat: Text.StyledText
                                            content: root.exercise.highlightedHtml(example.text, example.span, root.colors.accent)
                                            font.pixelSize: TextStyle.title3
                                            color: root.colors.ink
                                        }
                                    }
                                    LanguageText {
                                        visible: text !== ""
                                        width: parent.width
                                        wrapMode: Text.WordWrap
                                        rightToLeft: root.exercise.translationsRightToLeft
                                        content: example.translation
                                        font.pixelSize: TextStyle.footnote
                                        color: root.colors.goldInk
                                    }
                                    TapHandler { onTapped: root.exercise.playExample(example.position) }
                                }
                            }
                        }
                    }
                }
                PrimaryButtonStyle {
                    id: start
                    objectName: "grammar.start"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; bottomMargin: 12 }
                    text: qsTr("Start")
                    onClicked: root.exercise.startCards()
                }
            }

            // --- Cards
            GrammarCardView {
                visible: root.exercise.phase === GrammarRoundModel.Card
                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: 8 }
                exercise: root.exercise
            }

            // --- Summary
            Item {
                objectName: "grammar.summary"
                visible: root.exercise.phase === GrammarRoundModel.Summary
                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 40
                    spacing: 20
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: root.exercise.allRight ? "checkmark.seal.fill" : "checkmark.circle"
                        size: 56
                        color: root.exercise.allRight ? root.colors.gold : root.colors.success
                    }
                    Text {
                        objectName: "grammar.headline"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: root.exercise.summaryHeadline
                        font.pixelSize: TextStyle.title2
                        font.weight: Font.Bold
                        color: root.colors.ink
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: root.exercise.summaryDetail
                        font.pixelSize: TextStyle.subheadline
                        color: root.colors.inkSecondary
                    }
                }
                PrimaryButtonStyle {
                    objectName: "grammar.done"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
                    text: qsTr("Done")
                    onClicked: root.exercise.close()
                }
            }
        }
    }
}
