pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The learn cards: the counter, the word's card (word with article, plural, meaning, "Listen"),
// the example card, the result with its sounds or the check's hint, and the microphone dock with
// the navigation row. Binds to a LearnCardsModel.
Rectangle {
    id: root

    required property LearnCardsModel step
    property ThemePalette colors: Theme.colors

    implicitWidth: 390
    implicitHeight: 720
    color: colors.background

    // The verdict appears below the cards: the page scrolls it into sight above the dock.
    function revealResult() {
        if (!result.visible)
            return
        const bottom = column.y + result.y + result.height + 12
        if (bottom > page.contentY + page.height)
            page.contentY = Math.max(0, Math.min(bottom - page.height, page.contentHeight - page.height))
    }

    Flickable {
        id: page
        objectName: "learn.page"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: dock.top }
        contentHeight: column.height + 20
        clip: true
        onHeightChanged: Qt.callLater(root.revealResult)

        Column {
            id: column
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 14

            StepCounter {
                objectName: "learn.counter"
                index: root.step.index

                count: root.step.count


            }

            StepCard {

                StepWord {
                    vocabulary: root.step.vocabulary
                    word: root.step.word
                }
                Text {
                    objectName: "learn.plural"
                    visible: text !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.step.pluralLine
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Medium
                    color: root.colors.inkSecondary
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.step.meaning
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.DemiBold
                    color: root.colors.goldInk
                }
                SecondaryButtonStyle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(220, parent.width)
                    text: qsTr("Listen")
                    systemImage: "speaker.wave.2.fill"
                    onClicked: root.step.playAndListen()
                }

            }

            CardModifier {
                objectName: "learn.example"
                visible: root.step.example !== ""
                width: parent.width
                radius: 16
                Row {
                    width: parent.width
                    spacing: 8
                    // The speaker leads the sentence on its reading side.
                    LayoutMirroring.enabled: root.step.exampleRightToLeft
                    SymbolImage { y: 2; name: "speaker.wave.2"; size: TextStyle.subheadline; color: root.colors.accent }
                    Column {
                        width: parent.width - 30
                        spacing: 2
                        LearningText {
                            objectName: "learn.exampleText"
                            width: parent.width
                            wrapMode: Text.WordWrap
                            content: root.step.example
                            rightToLeft: root.step.exampleRightToLeft
                            font.pixelSize: TextStyle.subheadline
                            color: root.colors.ink
                        }
                        Text {
                            visible: text !== ""
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: root.step.exampleTransliteration
                            font.pixelSize: TextStyle.footnote
                            color: root.colors.inkSecondary
                        }
                        Text {
                            visible: text !== ""
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: root.step.exampleTranslation
                            font.pixelSize: TextStyle.footnote
                            color: root.colors.inkSecondary
                        }
                    }
                }
                TapHandler { onTapped: root.step.playExample() }
            }

            CardModifier {
                id: result
                objectName: "learn.result"
                visible: root.step.resultShown
                onVisibleChanged: Qt.callLater(root.revealResult)
                onHeightChanged: Qt.callLater(root.revealResult)
                width: parent.width
                padding: 14
                Column {
                    width: parent.width
                    spacing: 10
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, parent.width)
                        spacing: 6
                        SymbolImage {
                            id: resultSymbol
                            name: root.step.resultFlagged ? "exclamationmark.circle.fill" : "checkmark.circle.fill"
                            size: TextStyle.headline
                            color: root.step.resultFlagged ? root.colors.warning : root.colors.success
                        }
                        Text {
                            objectName: "learn.resultLabel"
                            width: Math.min(implicitWidth, parent.parent.width - resultSymbol.width - 6)
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            text: root.step.resultLabel
                            font.pixelSize: TextStyle.headline
                            font.weight: Font.DemiBold
                            color: root.step.resultFlagged ? root.colors.warning : root.colors.success
                        }
                    }
                    SoundRowView {
                        objectName: "learn.sounds"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, parent.width)
                        row: root.step.sounds
                    }
                }
            }

            CheckHint {
                visible: !root.step.resultShown && model.kind !== "none"
                width: parent.width
                check: root.step.mic.check
                retry: function() { root.step.mic.retry() }
            }
        }
    }

    LessonMicDock {
        id: dock
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        lessonDock: root.step.dock

        Row {
            width: parent.width
            spacing: 10
            SecondaryButtonStyle {
                objectName: "lesson.previous"
                visible: root.step.index >= 1
                width: 52
                compact: false
                systemImage: "chevron.left"
                Accessible.name: qsTr("Previous")
                onClicked: root.step.move(-1)
            }
            AutoAdvanceButton {
                objectName: "lesson.next"
                width: parent.width - (root.step.index >= 1 ? 62 : 0)
                title: root.step.nextTitle
                armed: root.step.advancing
                duration: root.step.advanceSeconds
                onTriggered: root.step.next()
            }
        }
    }
}
