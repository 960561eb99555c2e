pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Free Speech": the learner holds the record button and says a sentence or two about anything;
// the take is kept and transcribed on the device, its words show as chips that play exactly how
// the learner said each one, and the transcript can be corrected. FreeSpeechModel decides; this
// file lays out the capture section (before and during a take) or the result section, over the
// bottom bar with the record button. Pushed by the Speak tab inside its navigation.
//
//   stack.push(freeSpeechPage, { env: stores.freeSpeech })
Rectangle {
    id: root
    objectName: "freeSpeech"

    required property FreeSpeechEnvironment env
    // The bottom safe-area inset the host leaves to the screen: the bar's material reaches under
    // it, the bar's content stays above it.
    property real safeBottom: 0
    property ThemePalette colors: Theme.colors
    readonly property FreeSpeechModel model: speech
    readonly property string title: qsTr("Free Speech")

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    FreeSpeechModel {
        id: speech
        env: root.env
    }
    Component.onCompleted: speech.appear()
    // Covered, popped, or its tab left: a take under way is dropped and playback stops.
    onVisibleChanged: visible ? speech.appear() : speech.disappear()
    Component.onDestruction: speech.disappear()
    // The editor opens with the keyboard on it.
    Connections {
        target: speech
        function onEditFocusedChanged() {
            if (speech.editFocused)
                editor.forceActiveFocus()
            else
                editor.focus = false
        }
    }

    ColumnScroll {
        id: scroll
        objectName: "freeSpeech.scroll"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
        // Under the bar, which blurs what scrolls there.
        bottomInset: 16 + bar.height
        centred: false
        spacing: 14
        clip: true
        onMovementStarted: editor.focus = false

        // ---- The capture section
        WorldHeader {
            objectName: "freeSpeech.header"
            visible: speech.take.stage === SpeakingTake.Ready
            width: scroll.columnWidth
            image: "card-speak.jpg"
            title: qsTr("Free Speech")
            subtitle: qsTr("Say one or two sentences about anything. Afterwards you can tap each word and hear exactly how you said it.")
            pictureHeight: 210
        }
        RecognitionNotice {
            name: "freeSpeech"
            visible: speech.take.stage !== SpeakingTake.Result && notice !== SpeakingTake.None
            width: scroll.columnWidth
            take: speech.take
        }
        Text {
            visible: speech.take.stage === SpeakingTake.Recording
            text: qsTr("Speak now. Release to finish.")
            font.pixelSize: TextStyle.subheadline
            color: root.colors.ink
        }
        WaveformView {
            objectName: "freeSpeech.liveWave"
            visible: speech.take.stage === SpeakingTake.Recording
            width: scroll.columnWidth
            samples: visible ? speech.samples : []
            duration: speech.takeDuration
        }
        LevelMeter {
            visible: speech.take.stage === SpeakingTake.Recording
            width: scroll.columnWidth
            levelDBFS: speech.take.levelDBFS
            peakDBFS: speech.take.peakDBFS
        }
        Text {
            objectName: "freeSpeech.tooShort"
            visible: speech.take.stage !== SpeakingTake.Result && speech.take.tooShort
            width: scroll.columnWidth
            text: qsTr("Too short. Hold the button while you speak.")
            font.pixelSize: TextStyle.caption
            color: root.colors.warning
            wrapMode: Text.Wrap
        }
        ErrorCard {
            objectName: "freeSpeech.recorderError"
            visible: speech.take.stage !== SpeakingTake.Result && speech.take.recorderError !== undefined
            width: scroll.columnWidth
            error: speech.take.recorderError
        }

        // ---- The result section
        QualityBanner {
            objectName: "freeSpeech.quality"
            visible: speech.showsQualityBanner
            width: scroll.columnWidth
            quality: speech.take.quality !== "" ? speech.take.quality : "ok"
            measurement: speech.measurement
        }
        RecognisingRow {
            objectName: "freeSpeech.recognising"
            visible: speech.take.stage === SpeakingTake.Result && speech.transcript === FreeSpeechModel.Recognising
        }
        Column {
            objectName: "freeSpeech.transcript"
            visible: speech.take.stage === SpeakingTake.Result && speech.transcript === FreeSpeechModel.Words
            width: scroll.columnWidth
            spacing: 10
            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, correct.implicitHeight)
                Text {
                    id: heading
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("What you said")
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    id: correct
                    objectName: "freeSpeech.correct"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: speech.editing ? qsTr("Done") : qsTr("Correct")
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.accent
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: speech.toggleEditing()
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: speech.toggleEditing()
                    }
                }
            }
            Rectangle {
                visible: speech.editing
                width: parent.width
                height: Math.min(Math.max(editor.implicitHeight, editor.lineHeight * 2), editor.lineHeight * 6) + 16
                radius: 8
                color: root.colors.card
                border.color: root.colors.border
                TextEdit {
                    id: editor
                    objectName: "freeSpeech.editor"
                    readonly property real lineHeight: fontMetrics.height
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: parent.height - 16
                    clip: true
                    text: speech.editedText
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    font.pixelSize: TextStyle.body
                    color: root.colors.ink
                    selectionColor: root.colors.accentSoft
                    onTextChanged: speech.editedText = text
                    onActiveFocusChanged: speech.editFocused = activeFocus
                    FontMetrics { id: fontMetrics; font: editor.font }
                    Text {
                        visible: editor.text === ""
                        text: qsTr("Transcript")
                        font: editor.font
                        color: root.colors.inkTertiary
                    }
                }
            }
            Text {
                visible: speech.editing
                width: parent.width
                text: qsTr("Correct what you actually said. The app never counts a recognition error as a pronunciation error.")
                font.pixelSize: TextStyle.caption
                color: root.colors.inkSecondary
                wrapMode: Text.Wrap
            }
            WordFlow {
                objectName: "freeSpeech.words"
                visible: !speech.editing
                width: parent.width
                chips: speech.chips
                onTapped: index => speech.playChip(index)
            }
            Text {
                visible: !speech.editing
                width: parent.width
                text: qsTr("Tap a word to hear exactly how you said it.")
                font.pixelSize: TextStyle.caption
                color: root.colors.inkSecondary
                wrapMode: Text.Wrap
            }
        }
        SymbolLabel {
            objectName: "freeSpeech.notAvailable"
            visible: speech.take.stage === SpeakingTake.Result && speech.transcript === FreeSpeechModel.NotAvailable
            width: scroll.columnWidth
            symbol: "info.circle"
            tint: root.colors.inkSecondary
            text: qsTr("Recognition is not available yet. You can still listen to your recording.")
        }
        SymbolLabel {
            objectName: "freeSpeech.nothing"
            visible: speech.take.stage === SpeakingTake.Result && speech.transcript === FreeSpeechModel.Nothing
            width: scroll.columnWidth
            symbol: "questionmark.circle"
            tint: root.colors.inkSecondary
            text: qsTr("Nothing recognised. Try again and speak a little louder.")
        }
        ErrorCard {
            objectName: "freeSpeech.transcriptionError"
            visible: speech.take.stage === SpeakingTake.Result && speech.transcript === FreeSpeechModel.Error
            width: scroll.columnWidth
            error: speech.take.transcriptionError
            retry: function() { speech.retryTranscription() }
        }
        WaveformView {
            objectName: "freeSpeech.wave"
            visible: speech.take.stage === SpeakingTake.Result && speech.hasSaved
            width: scroll.columnWidth
            samples: visible ? speech.samples : []
            highlight: speech.selectedSpan
            duration: speech.takeDuration
            onTapped: seconds => speech.playWord(seconds)
        }
        PlaybackBar {
            objectName: "freeSpeech.playback"
            visible: speech.take.stage === SpeakingTake.Result && speech.hasSaved
            width: scroll.columnWidth
            player: speech.player
            range: speech.selectedSpan
        }
        SpeedPicker {
            objectName: "freeSpeech.speed"
            visible: speech.take.stage === SpeakingTake.Result && speech.hasSaved
            width: scroll.columnWidth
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
        name: "freeSpeech"
        recording: speech.take.stage === SpeakingTake.Recording
        status: speech.status
        onPress: speech.startRecording()
        onRelease: speech.finishRecording()
    }
}
