pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The article step: the word with its article hidden until a choice, the hints or the verdict,
// the three article buttons, and the microphone dock with Next. Binds to an ArticleStepModel.
Rectangle {
    id: root

    required property ArticleStepModel step
    property ThemePalette colors: Theme.colors
    readonly property bool isPicked: root.step.picked !== ""

    implicitWidth: 390
    implicitHeight: 720
    color: colors.background

    Column {
        visible: !root.step.finished && root.step.correctArticle !== ""
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 14

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Which article?")
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        StepCounter {
            index: root.step.index
            count: root.step.count
        }
        StepCard {
            StepWord {
                vocabulary: root.step.vocabulary
                word: root.step.word
                hideArticle: !root.isPicked
            }
            Text {
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.step.meaning
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                color: root.colors.goldInk
            }
        }
        Text {
            visible: !root.isPicked
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Tap the article or say it with the word")
            font.pixelSize: TextStyle.footnote
            color: root.colors.inkSecondary
        }
        Text {
            objectName: "article.unsure"
            visible: !root.isPicked && root.step.heardUnsure
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("I could not hear the article clearly. Tap it.")
            font.pixelSize: TextStyle.subheadline
            color: root.colors.warning
        }
        CheckHint {
            visible: !root.isPicked && model.kind !== "none"
            width: parent.width
            check: root.step.mic.check
            retry: function() { root.step.mic.retry() }
        }
        AnswerVerdict {
            visible: root.isPicked
            width: parent.width
            correct: root.step.pickedRight
        }
        Text {
            objectName: "article.correction"
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.step.correctionLine
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
    }

    Row {
        id: buttons
        visible: !root.step.finished && root.step.correctArticle !== ""
        anchors { left: parent.left; right: parent.right; bottom: dock.top; leftMargin: 16; rightMargin: 16; bottomMargin: 10 }
        spacing: 10
        Repeater {
            model: ["der", "die", "das"]
            AnswerButtonStyle {
                id: articleButton
                required property var modelData
                objectName: "article." + articleButton.modelData
                width: (buttons.width - 20) / 3
                text: articleButton.modelData
                font.pixelSize: TextStyle.title2
                font.weight: Font.Black
                enabled: !root.isPicked
                answerState: root.isPicked ? root.step.buttonState(articleButton.modelData) : "idle"
                onClicked: root.step.pickName(articleButton.modelData)
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 18; rightMargin: 18; bottomMargin: 6 }
                    height: 4
                    radius: 2
                    color: root.colors.articleColor(articleButton.modelData)
                }
            }
        }
    }

    LessonMicDock {
        id: dock
        visible: !root.step.finished && root.step.correctArticle !== ""
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        lessonDock: root.step.dock

        AutoAdvanceButton {
            objectName: "lesson.next"
            visible: root.isPicked
            width: parent.width
            title: qsTr("Next")
            armed: root.step.spokenDone
            duration: root.step.advanceSeconds
            onTriggered: root.step.advance()
        }
    }
}
