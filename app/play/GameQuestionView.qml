pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The current question of a quiz run: the header, the prompt card (the correction once a
// sentence has been answered), the options in a row, a two-column grid or one column, and the
// footer.
Item {
    id: root

    required property GamePlayModel play
    property ThemePalette colors: Theme.colors
    readonly property int layout: root.play.optionsLayout
    readonly property int columns: layout === GamePlayModel.Row ? Math.max(1, root.play.options.count)
                                 : layout === GamePlayModel.Grid ? 2 : 1

    GameHeader {
        id: header
        width: parent.width
        run: root.play.run
    }

    ColumnScroll {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: options.top }
        boundsBehavior: Flickable.DragAndOvershootBounds
        sideInset: 20
        maxWidth: 640
        topInset: 12
        bottomInset: 12

        CardModifier {
            objectName: "game.prompt"
            width: parent.width
            padding: 20
            radius: 20

            Column {
                width: parent.width
                spacing: 10

                Text {
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.play.hint
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.DemiBold
                    color: root.colors.inkTertiary
                }
                CorrectionView {
                    objectName: "game.correction"
                    visible: root.play.showsCorrection
                    width: parent.width
                    rightToLeft: root.play.learningRightToLeft
                    base: root.play.correctionBase
                    rightText: root.play.correctionRight
                    showBase: root.play.showsWrongSentence
                    fontSize: TextStyle.title3
                }
                Text {
                    objectName: "game.promptText"
                    visible: !root.play.showsCorrection
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    LayoutMirroring.enabled: root.play.rightToLeft
                    text: root.play.prompt
                    font.pixelSize: root.play.largePrompt ? 34 : TextStyle.title2
                    font.weight: root.play.largePrompt ? Font.Bold : Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: root.play.subtitle
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.goldInk
                }
            }
        }
    }

    Grid {
        id: options
        objectName: "game.options"
        anchors { left: parent.left; right: parent.right; bottom: footer.top; leftMargin: 20; rightMargin: 20; topMargin: 6; bottomMargin: 6 }
        columns: root.columns
        spacing: 10
        // Words of a right-to-left language are read from the right: the first option stands there.
        layoutDirection: root.play.optionsRightToLeft ? Qt.RightToLeft : Qt.LeftToRight

        Repeater {
            model: root.play.options
            delegate: AnswerButtonStyle {
                id: answer
                required property var model
                readonly property int option: answer.model.option
                readonly property string stripe: answer.model.stripe
                objectName: "game.answer." + option
                width: (options.width - (root.columns - 1) * options.spacing) / root.columns
                topPadding: 16
                bottomPadding: 16
                text: answer.model.text
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                enabled: !root.play.run.answered
                answerState: answer.model.state
                onClicked: root.play.choose(answer.option)

                Rectangle {
                    objectName: "game.stripe." + answer.option
                    visible: answer.stripe !== ""
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 18; rightMargin: 18; bottomMargin: 6 }
                    height: 4
                    radius: 2
                    color: answer.stripe !== "" ? root.colors.articleColor(answer.stripe) : "transparent"
                }
            }
        }
    }

    GameFooter {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        run: root.play.run
        armed: root.play.answerDone
        onNext: root.play.advance()
    }
}
