pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Spell it yourself": one word in large type; the learner holds the record button and spells it
// with the table's code words, and the result panel shows which letters were heard right.
// SpellingPracticeModel decides; this file lays out the header with "Hear the solution" and
// "New word", the spelling section (before and during a take) or the result section, over the
// bottom bar with the record button. Pushed by the spelling page.
//
//   stack.push(practicePage, { env: stores.freeSpeech, kind: SpellingPageModel.GermanLegacy, word: "Mia" })
Rectangle {
    id: root
    objectName: "spellPractice"

    required property FreeSpeechEnvironment env
    // A SpellingPageModel table.
    required property int kind
    required property string word
    // The bottom safe-area inset the host leaves to the screen: the bar's material reaches under
    // it, the bar's content stays above it.
    property real safeBottom: 0
    property ThemePalette colors: Theme.colors
    readonly property SpellingPracticeModel model: practice
    readonly property string title: qsTr("Spell it yourself")

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    SpellingPracticeModel {
        id: practice
        kind: root.kind
        word: root.word
        env: root.env
    }
    Component.onCompleted: practice.appear()
    onVisibleChanged: visible ? practice.appear() : practice.disappear()
    Component.onDestruction: practice.disappear()

    // ---- The header
    Column {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        topPadding: 16
        bottomPadding: 16
        spacing: 10
        Text {
            objectName: "spellPractice.target"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, header.width - 32)
            text: practice.target
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: TextStyle.title
            font.weight: Font.Bold
            color: root.colors.ink
        }
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            width: header.width - 32
            spacing: 10
            SecondaryButtonStyle {
                objectName: "spellPractice.solution"
                width: (buttons.width - buttons.spacing) / 2
                compact: true
                systemImage: "speaker.wave.2.fill"
                text: qsTr("Hear the solution")
                onClicked: practice.playSolution()
            }
            SecondaryButtonStyle {
                objectName: "spellPractice.newWord"
                width: (buttons.width - buttons.spacing) / 2
                compact: true
                systemImage: "shuffle"
                text: qsTr("New word")
                onClicked: practice.newWord()
            }
        }
    }
    Rectangle {
        id: divider
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: 1
        color: root.colors.border
    }

    ColumnScroll {
        id: scroll
        objectName: "spellPractice.scroll"
        anchors { left: parent.left; right: parent.right; top: divider.bottom; bottom: parent.bottom }
        // Under the bar, which blurs what scrolls there.
        bottomInset: 16 + bar.height
        centred: false
        spacing: 14

        // ---- The spelling section
        Text {
            objectName: "spellPractice.hint"
            visible: practice.take.stage !== SpeakingTake.Result
            width: scroll.columnWidth
            text: practice.hint
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
            wrapMode: Text.Wrap
        }
        RecognitionNotice {
            name: "spellPractice"
            visible: practice.take.stage !== SpeakingTake.Result && notice !== SpeakingTake.None
            width: scroll.columnWidth
            take: practice.take
        }
        ErrorCard {
            objectName: "spellPractice.recorderError"
            visible: practice.take.stage !== SpeakingTake.Result && practice.take.recorderError !== undefined
            width: scroll.columnWidth
            error: practice.take.recorderError
        }
        Text {
            visible: practice.take.stage === SpeakingTake.Recording
            text: qsTr("Spell now. Release when you are done.")
            font.pixelSize: TextStyle.subheadline
            color: root.colors.ink
        }
        LevelMeter {
            visible: practice.take.stage === SpeakingTake.Recording
            width: scroll.columnWidth
            levelDBFS: practice.take.levelDBFS
            peakDBFS: practice.take.peakDBFS
        }
        RecognisingRow {
            objectName: "spellPractice.checking"
            visible: practice.take.stage === SpeakingTake.Checking
        }
        Text {
            objectName: "spellPractice.tooShort"
            visible: practice.take.stage !== SpeakingTake.Result && practice.take.tooShort
            width: scroll.columnWidth
            text: qsTr("Too short. Hold the button while you speak.")
            font.pixelSize: TextStyle.caption
            color: root.colors.warning
            wrapMode: Text.Wrap
        }

        // ---- The result section
        SpellingResultPanel {
            objectName: "spellPractice.result"
            visible: practice.take.stage === SpeakingTake.Result && practice.resultCase === SpellingPracticeModel.Panel
            width: scroll.columnWidth
            model: practice
        }
        QualityBanner {
            objectName: "spellPractice.quality"
            visible: practice.take.stage === SpeakingTake.Result && practice.resultCase === SpellingPracticeModel.Quality
            width: scroll.columnWidth
            quality: practice.take.quality !== "" ? practice.take.quality : "ok"
        }
        ErrorCard {
            objectName: "spellPractice.transcriptionError"
            visible: practice.take.stage === SpeakingTake.Result && practice.resultCase === SpellingPracticeModel.Error
            width: scroll.columnWidth
            error: practice.take.transcriptionError
            retry: function() { practice.checkSpelling() }
        }
        SymbolLabel {
            objectName: "spellPractice.nothing"
            visible: practice.take.stage === SpeakingTake.Result && practice.resultCase === SpellingPracticeModel.Nothing
            width: scroll.columnWidth
            symbol: "questionmark.circle"
            tint: root.colors.inkSecondary
            text: qsTr("Nothing recognised. Try again and speak each word clearly.")
        }
    }

    // The bottom bar: the record button and what it does now.
    MaterialBackdrop {
        id: underBar
        sourceItem: scroll
        sourceRect: Qt.rect(0, scroll.height - bar.height, scroll.width, bar.height)
    }
    RecordBar {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        backdrop: underBar
        safeBottom: root.safeBottom
        name: "spellPractice"
        recording: practice.take.stage === SpeakingTake.Recording
        status: practice.status
        onPress: practice.startRecording()
        onRelease: practice.finishRecording()
    }
}
