pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The practice content: the word header (text, Listen, Save, the speaker line), the toolbar's
// New word and voice buttons, the place of the voice band, the prompts or the result, and the
// bottom bar with the microphone prompt, the listening mode, the next-word button and the record
// button. Between them the voice band and, in the result stage, the take's result.
Item {
    id: content

    required property PracticeViewModel model
    // The bottom safe-area inset the host leaves to the screen: the bar's material reaches under
    // it, the bar's content stays above it.
    property real safeBottom: 0
    property ThemePalette colors: Theme.colors

    signal next()
    signal openVoiceSettings()

    // Toolbar.
    Item {
        id: toolbar
        width: parent.width
        height: 44
        T.Button {
            objectName: "practice.newWord"
            visible: !content.model.embedded
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: ButtonLabel {
                text: "New word"
                systemImage: "chevron.left"
                color: content.colors.accent
                font.pixelSize: TextStyle.body
            }
            background: null
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: content.model.newWord()
        }
        Text {
            anchors.centerIn: parent
            width: parent.width - 240
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: content.model.title
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: content.colors.ink
        }
        T.Button {
            objectName: "practice.voice"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Reference voice"
            contentItem: SymbolImage { name: "person.wave.2"; color: content.colors.accent; size: TextStyle.title3 }
            background: null
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: content.openVoiceSettings()
        }
    }

    // Word header.
    Column {
        id: header
        anchors.top: toolbar.bottom
        anchors.topMargin: 8
        x: 16
        width: parent.width - 32
        spacing: 12

        Text {
            objectName: "practice.word"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: content.model.trimmedText
            font.pixelSize: content.model.largeTitle ? TextStyle.title : TextStyle.title3
            font.weight: content.model.largeTitle ? Font.Bold : Font.DemiBold
            color: content.colors.ink
        }
        Row {
            id: actions
            width: parent.width
            spacing: 10
            PrimaryButtonStyle {
                objectName: "practice.listen"
                width: (actions.width - actions.spacing) / 2
                compact: true
                text: "Listen"
                systemImage: "speaker.wave.2.fill"
                onClicked: content.model.playReference()
            }
            SecondaryButtonStyle {
                objectName: "practice.save"
                width: (actions.width - actions.spacing) / 2
                compact: true
                text: content.model.saved ? "Saved" : "Save"
                systemImage: content.model.saved ? "star.fill" : "star"
                onClicked: content.model.toggleSaved()
            }
        }
        SpeedPicker {
            objectName: "practice.speed"
            width: parent.width
        }
        Row {
            spacing: 6
            SymbolImage {
                name: "person.wave.2"
                size: TextStyle.caption
                color: content.model.hasRecordedReference ? content.colors.inkSecondary : content.colors.accent
            }
            Text {
                objectName: "practice.speaker"
                text: content.model.hasRecordedReference ? content.model.referenceLabel : content.model.voiceName
                font.pixelSize: TextStyle.caption
                color: content.model.hasRecordedReference ? content.colors.inkSecondary : content.colors.accent
                TapHandler {
                    enabled: !content.model.hasRecordedReference
                    onTapped: content.openVoiceSettings()
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        anchors.topMargin: 6
        width: parent.width
        height: 1
        color: content.colors.border
    }

    // Reaches under the bottom bar, which blurs what scrolls there.
    Flickable {
        id: scroll
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: below.implicitHeight + 20 + bottomBar.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: below
            x: 16
            y: 10
            width: parent.width - 32
            spacing: 10

            PracticeBandSection {
                objectName: "practice.bandSection"
                width: parent.width
                band: content.model.band
            }

            PracticeResultSection {
                objectName: "practice.result"
                width: parent.width
                visible: content.model.stage === PracticeViewModel.Result
                stage: content.model.result
                player: content.model.player
                readiness: content.model.readiness
                referenceHandler: function() { content.model.playReference() }
            }

            // Prompt section.
            Column {
                objectName: "practice.prompts"
                width: parent.width
                spacing: 10
                visible: content.model.stage !== PracticeViewModel.Result
                Text {
                    objectName: "practice.outline"
                    width: parent.width
                    text: content.model.outlinePrompt
                    font.pixelSize: TextStyle.subheadline
                    color: content.model.recording ? content.colors.ink : content.colors.inkSecondary
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    objectName: "practice.hint"
                    width: parent.width
                    visible: content.model.soundHint !== ""
                    implicitHeight: hint.implicitHeight + 20
                    radius: 12
                    color: content.colors.card
                    Text {
                        id: hint
                        x: 10
                        y: 10
                        width: parent.width - 20
                        text: content.model.soundHint
                        font.pixelSize: TextStyle.subheadline
                        color: content.colors.ink
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    objectName: "practice.tooShort"
                    visible: content.model.tooShort
                    text: "Too short. Hold the button while you speak."
                    font.pixelSize: TextStyle.caption
                    color: content.colors.warning
                }
            }
        }
    }

    // Bottom bar, on the bar material.
    MaterialBackdrop {
        id: underBar
        sourceItem: scroll
        sourceRect: Qt.rect(0, scroll.height - bottomBar.height, scroll.width, bottomBar.height)
    }
    Item {
        id: bottomBar
        objectName: "practice.bar"
        anchors.bottom: parent.bottom
        width: parent.width
        implicitHeight: bar.implicitHeight + 14 + content.safeBottom
        BarMaterial {
            anchors.fill: parent
            backdrop: underBar
        }

        Column {
            id: bar
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 8

            Item {
                width: parent.width
                implicitHeight: Math.max(prompt.implicitHeight, mode.implicitHeight)
                Text {
                    id: prompt
                    objectName: "practice.micPrompt"
                    anchors.left: parent.left
                    anchors.right: mode.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: content.model.micPrompt
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.DemiBold
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: content.model.recording ? content.colors.danger : content.colors.inkSecondary
                }
                MicModeChip {
                    id: mode
                    objectName: "mic.mode"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !content.model.recording
                    symbol: content.model.autoListen ? "waveform.badge.mic" : "hand.tap.fill"
                    title: content.model.autoListen ? "Automatic" : "Hold"
                    accessibleName: content.model.autoListen ? "Microphone: automatic" : "Microphone: hold to speak"
                    onToggled: content.model.autoListen = !content.model.autoListen
                }
            }
            Item {
                width: parent.width
                implicitHeight: record.height
                AutoAdvanceButton {
                    objectName: "practice.next"
                    visible: content.model.showsNextWord
                    anchors.left: parent.left
                    anchors.right: record.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Next word"
                    systemImage: "arrow.right"
                    duration: 1.8
                    armed: content.model.nextArmed
                    onTriggered: content.next()
                }
                RecordButton {
                    id: record
                    objectName: "practice.record"
                    anchors.right: parent.right
                    enabled: content.model.canRecord
                    opacity: enabled ? 1 : 0.4
                    isRecording: content.model.recording
                    onPress: content.model.micPressed()
                    onRelease: content.model.micReleased()
                }
            }
        }
    }

    ConfirmationSheet {
        objectName: "practice.confirmRemove"
        shown: content.model.confirmingRemoval
        title: content.model.removalQuestion
        actionText: "Remove"
        onConfirmed: content.model.confirmRemoval()
        onCancelled: content.model.cancelRemoval()
    }
}
