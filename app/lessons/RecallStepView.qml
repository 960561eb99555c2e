pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The recall step: the meaning to recall, then the revealed word with its verdict and the
// take's sounds; the microphone dock with "Show the answer" before a verdict and Next after it.
// Binds to a RecallStepModel.
Rectangle {
    id: root

    required property RecallStepModel step
    property string languageName: ""
    property ThemePalette colors: Theme.colors

    implicitWidth: 390
    implicitHeight: 720
    color: colors.background

    // The verdict and the sounds appear below the card: the page scrolls them into sight above
    // the dock.
    function revealVerdict() {
        if (!root.step.judged)
            return
        const bottom = column.y + column.height + 12
        if (bottom > page.contentY + page.height)
            page.contentY = Math.max(0, Math.min(bottom - page.height, page.contentHeight - page.height))
    }

    Flickable {
        id: page
        objectName: "recall.page"
        visible: !root.step.finished
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: dock.top }
        contentHeight: column.height + 20
        clip: true
        onHeightChanged: Qt.callLater(root.revealVerdict)

        Column {
            id: column
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 14
            onHeightChanged: Qt.callLater(root.revealVerdict)

            Text {
                visible: root.languageName !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Say it in ") + root.languageName
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
            StepCounter {
                index: root.step.index
                count: root.step.count
            }
            StepCard {
                spacing: 10
                Text {
                    objectName: "recall.prompt"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    // A long meaning wraps (a shrinking fit left the card as tall as the unshrunk lines).
                    wrapMode: Text.Wrap
                    text: root.step.prompt
                    font.pixelSize: 34
                    font.weight: Font.Black
                    color: root.colors.goldInk
                }
                Text {
                    visible: !root.step.judged && root.step.article !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("with article")
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.inkTertiary
                }
                ArticleWord {
                    maximumWidth: parent.width
                    visible: root.step.judged
                    anchors.horizontalCenter: parent.horizontalCenter
                    vocabulary: root.step.vocabulary
                    word: root.step.word
                    font: Qt.font({ pixelSize: TextStyle.title })
                }
            }
            CheckHint {
                visible: !root.step.judged && model.kind !== "none"
                width: parent.width
                check: root.step.mic.check
                retry: function() { root.step.mic.retry() }
            }
            Row {
                id: verdictRow
                objectName: "recall.verdict"
                visible: root.step.judged
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                spacing: 6
                readonly property bool good: root.step.verdict === RecallStepModel.Right
                                             || root.step.verdict === RecallStepModel.RightFlagged
                readonly property color tint: good ? root.colors.success : root.colors.warning
                SymbolImage {
                    name: root.step.verdict === RecallStepModel.Right ? "checkmark.circle.fill"
                        : root.step.verdict === RecallStepModel.RightFlagged ? "checkmark.circle"
                        : root.step.verdict === RecallStepModel.OtherWord ? "lightbulb.fill" : "exclamationmark.circle.fill"
                    size: TextStyle.headline
                    color: verdictRow.tint
                }
                Text {
                    width: Math.min(implicitWidth, root.width - 70)
                    wrapMode: Text.WordWrap
                    text: root.step.verdictLine
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: verdictRow.tint
                }
            }
            SoundRowView {
                objectName: "recall.sounds"
                visible: root.step.judged && root.step.hasPhones
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                row: root.step.sounds
            }
        }
    }

    LessonMicDock {
        id: dock
        visible: !root.step.finished
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        lessonDock: root.step.dock

        SecondaryButtonStyle {
            objectName: "recall.show"
            visible: !root.step.judged
            width: parent.width
            text: qsTr("Show the answer")
            systemImage: "eye"
            onClicked: root.step.showAnswer()
        }
        AutoAdvanceButton {
            objectName: "lesson.next"
            visible: root.step.judged
            width: parent.width
            title: qsTr("Next")
            armed: root.step.armed
            duration: root.step.advanceSeconds
            onTriggered: root.step.advance()
        }
    }
}
