pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One card of a grammar round: the header (progress and "Card n of m"), the sentence to tap for
// a replay, its translation, the prompt, the word pieces of an ordering card, the verdict and
// the solution once answered, the options, and "Next". Binds to the round's GrammarRoundModel.
Item {
    id: root

    required property GrammarRoundModel exercise
    property ThemePalette colors: Theme.colors

    function pieceFill(): color {
        if (!root.exercise.orderComplete)
            return root.colors.accentSoft
        const tone = root.exercise.correct ? root.colors.success : root.colors.warning
        return Qt.rgba(tone.r, tone.g, tone.b, 0.16)
    }

    Column {
        id: header
        x: 20
        y: 8
        width: parent.width - 40
        spacing: 6
        ProgressBar {
            width: parent.width
            height: 6
            value: root.exercise.progress
            tint: root.colors.accent
        }
        Item {
            width: parent.width
            height: counter.implicitHeight
            Text {
                id: counter
                objectName: "grammar.counter"
                text: qsTr("Card %1 of %2").arg(root.exercise.cardNumber).arg(root.exercise.total)
                font.pixelSize: TextStyle.footnote
                font.weight: Font.DemiBold
                color: root.colors.inkSecondary
            }
            Text {
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width - counter.width - 12)
                elide: Text.ElideRight
                text: root.exercise.ruleTitle
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
        }
    }

    ColumnScroll {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: options.top; topMargin: 6 }
        boundsBehavior: Flickable.DragAndOvershootBounds
        centred: false
        sideInset: 20
        maxWidth: 640
        topInset: 10
        bottomInset: 10
        spacing: 18

        CardModifier {
            objectName: "grammar.sentence"
            width: parent.width
            Accessible.role: Accessible.Button
            Accessible.name: root.exercise.sentence
            Row {
                width: parent.width
                spacing: 10
                LayoutMirroring.enabled: root.exercise.sentenceRightToLeft
                SymbolImage { y: 4; name: "speaker.wave.2.fill"; size: TextStyle.title2; color: root.colors.accent }
                LearningText {
                    objectName: "grammar.sentenceText"
                    width: parent.width - 40
                    wrapMode: Text.WordWrap
                    textFormat: Text.StyledText
                    rightToLeft: root.exercise.sentenceRightToLeft
                    content: root.exercise.highlightedHtml(root.exercise.sentence, root.exercise.sentenceSpan, root.colors.accent)
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
            }
            TapHandler { onTapped: root.exercise.replaySentence() }
        }
        LanguageText {
            visible: text !== ""
            width: parent.width
            wrapMode: Text.WordWrap
            rightToLeft: root.exercise.translationsRightToLeft
            content: root.exercise.sentenceTranslation
            font.pixelSize: TextStyle.subheadline
            color: root.colors.goldInk
        }
        Text {
            objectName: "grammar.prompt"
            width: parent.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: root.exercise.prompt
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.inkSecondary
        }

        // Ordering: the placed pieces, then the pieces still offered.
        Column {
            visible: root.exercise.kind === GrammarRoundModel.Order
            width: parent.width
            spacing: 14
            CardModifier {
                objectName: "grammar.placed"
                width: parent.width
                Flow {
                    id: placedFlow
                    objectName: "grammar.placedPieces"
                    width: parent.width
                    // Pieces of a right-to-left sentence are laid from the right.
                    layoutDirection: root.exercise.sentenceRightToLeft ? Qt.RightToLeft : Qt.LeftToRight
                    height: Math.max(48 - 32, childrenRect.height)
                    spacing: 8
                    Text {
                        visible: root.exercise.placed.count === 0
                        text: "…"
                        font.pixelSize: TextStyle.title3
                        color: root.colors.inkTertiary
                    }
                    Repeater {
                        model: root.exercise.placed
                        delegate: Rectangle {
                            id: placedPiece
                            required property int slot
                            required property string text
                            objectName: "grammar.placedPiece." + placedPiece.slot
                            width: Math.min(chip.implicitWidth + 24, placedFlow.width)
                            height: chip.height + 16
                            radius: 12
                            color: root.pieceFill()
                            Text {
                                id: chip
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, placedFlow.width - 24)
                                wrapMode: Text.WordWrap
                                horizontalAlignment: Text.AlignHCenter
                                text: placedPiece.text
                                font.pixelSize: TextStyle.title3
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                            }
                            TapHandler { onTapped: root.exercise.removePlaced(placedPiece.slot) }
                        }
                    }
                }
            }
            Flow {
                id: offeredFlow
                objectName: "grammar.offered"
                width: parent.width
                layoutDirection: placedFlow.layoutDirection
                spacing: 8
                Repeater {
                    model: root.exercise.offered
                    delegate: AnswerButtonStyle {
                        id: chunk
                        required property var model
                        required property int piece
                        objectName: "grammar.chunk." + chunk.piece
                        // A piece longer than the line wraps inside its button.
                        width: Math.min(implicitWidth, offeredFlow.width)
                        text: chunk.model.text
                        font.pixelSize: TextStyle.title3
                        font.weight: Font.DemiBold
                        onClicked: root.exercise.placeChunk(chunk.piece)
                    }
                }
            }
        }

        AnswerVerdict {
            visible: root.exercise.answered
            width: parent.width
            correct: root.exercise.correct
        }
        CardModifier {
            objectName: "grammar.resolution"
            visible: root.exercise.answered
            width: parent.width
            Column {
                width: parent.width
                spacing: 6
                CorrectionView {
                    visible: root.exercise.solutionAsCorrection
                    width: parent.width
                    base: root.exercise.correctionBase
                    rightText: root.exercise.solution
                    showBase: root.exercise.correctionShowsBase
                    rightToLeft: root.exercise.sentenceRightToLeft
                    fontSize: TextStyle.title3
                }
                LearningText {
                    objectName: "grammar.solution"
                    visible: !root.exercise.solutionAsCorrection
                    width: parent.width
                    wrapMode: Text.WordWrap
                    rightToLeft: root.exercise.sentenceRightToLeft
                    content: root.exercise.solution
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                LanguageText {
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.WordWrap
                    rightToLeft: root.exercise.translationsRightToLeft
                    content: root.exercise.solutionTranslation
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.goldInk
                }
                LearningText {
                    objectName: "grammar.why"
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.WordWrap
                    rightToLeft: root.exercise.sentenceRightToLeft
                    content: root.exercise.why
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
                LanguageText {
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.WordWrap
                    rightToLeft: root.exercise.translationsRightToLeft
                    content: root.exercise.whyTranslation
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.goldInk
                }
            }
        }
    }

    Column {
        id: options
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; bottomMargin: 10 }
        spacing: 10

        Grid {
            visible: root.exercise.kind !== GrammarRoundModel.Order
            width: parent.width
            columns: root.exercise.optionsInGrid ? 2 : 1
            spacing: 10
            // Options of a right-to-left language: the first stands at the right.
            layoutDirection: root.exercise.sentenceRightToLeft ? Qt.RightToLeft : Qt.LeftToRight
            Repeater {
                model: root.exercise.options
                delegate: AnswerButtonStyle {
                    id: answer
                    required property var model
                    required property int option
                    objectName: "grammar.answer." + answer.option
                    width: root.exercise.optionsInGrid ? (options.width - 10) / 2 : options.width
                    text: answer.model.text
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.DemiBold
                    enabled: !root.exercise.answered
                    answerState: answer.model.state
                    onClicked: root.exercise.pick(answer.option)
                }
            }
        }
        AutoAdvanceButton {
            objectName: "grammar.next"
            visible: root.exercise.answered
            width: parent.width
            title: qsTr("Next")
            armed: root.exercise.resolvedDone
            duration: root.exercise.advanceSeconds
            onTriggered: root.exercise.advance()
        }
    }
}
