pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The Speak tab's start page: the package status, the road card, the typing field with its
// examples, the cards to the other speaking features (or the note when the device has no speech
// recognition for the language), and the Continue button while a text is typed.
Item {
    id: page

    required property PracticeViewModel model
    property ThemePalette colors: Theme.colors
    property Readiness readiness: null
    // The bottom safe-area inset under the page: the Continue bar's material reaches under it,
    // the button stays above it.
    property real safeBottom: 0

    signal openRoad()
    signal openSounds()
    signal openSettings()

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.bottomMargin: continueBar.visible ? continueBar.height : 0
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onMovementStarted: field.focus = false

        TapHandler { onTapped: field.focus = false }

        Column {
            id: column
            width: Math.min(flick.width - 40, 640)
            x: (flick.width - width) / 2
            y: 16
            spacing: 20

            Item {
                width: parent.width
                implicitHeight: Math.max(heading.implicitHeight, settings.implicitHeight)
                Text {
                    id: heading
                    text: "Speak"
                    font.pixelSize: TextStyle.largeTitle
                    font.weight: Font.Bold
                    color: page.colors.ink
                    Accessible.role: Accessible.Heading
                }
                SettingsToolbarButton {
                    id: settings
                    anchors.right: parent.right
                    anchors.verticalCenter: heading.verticalCenter
                    onClicked: page.openSettings()
                }
            }

            PackageStatusView {
                width: parent.width
                readiness: page.readiness
                style: "banner"
            }

            IllustratedCard {
                objectName: "speak.road"
                width: parent.width
                image: "road-hero.jpg"
                symbol: "car.side.fill"
                title: "Sound road"
                detail: "Drive and speak: the car moves on by itself, you say the word at each gate."
                imageHeight: 150
                onClicked: page.openRoad()
            }

            Text {
                width: parent.width
                text: "Listen to the reference, say it yourself, compare."
                font.pixelSize: TextStyle.subheadline
                color: page.colors.inkSecondary
                wrapMode: Text.Wrap
            }

            Rectangle {
                width: parent.width
                implicitHeight: field.implicitHeight + 28
                radius: 14
                color: page.colors.secondaryFill
                border.width: 1
                border.color: page.colors.border
                antialiasing: true

                TextInput {
                    id: field
                    objectName: "practice.field"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    verticalAlignment: TextInput.AlignVCenter
                    text: page.model.text
                    onTextEdited: page.model.text = text
                    font.pixelSize: TextStyle.title3
                    color: page.colors.ink
                    clip: true
                    inputMethodHints: Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeyGo
                    onAccepted: page.model.start()

                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        text: "Type a word or sentence"
                        font: field.font
                        color: page.colors.inkTertiary
                        visible: field.text === ""
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 10
                Text {
                    text: "Or pick an example:"
                    font.pixelSize: TextStyle.subheadline
                    color: page.colors.inkSecondary
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: page.model.examples
                        T.Button {
                            id: example
                            required property string modelData
                            objectName: "practice.example"
                            text: example.modelData
                            contentItem: Chip { title: example.modelData; colors: page.colors }
                            background: null
                            implicitWidth: implicitContentWidth
                            implicitHeight: implicitContentHeight
                            padding: 0
                            onClicked: page.model.pickExample(example.modelData)
                        }
                    }
                }
            }

            SectionTitle {
                width: parent.width
                title: "More practice"
            }

            PracticeCard {
                objectName: "practice.sounds"
                width: parent.width
                systemImage: "waveform"
                title: "Practise sounds"
                detail: page.model.soundsDetail
                onClicked: page.openSounds()
            }

            Text {
                objectName: "speak.noRecognition"
                width: parent.width
                visible: page.model.recognitionMissing
                text: page.model.noRecognitionNote
                font.pixelSize: TextStyle.footnote
                color: page.colors.inkSecondary
                wrapMode: Text.Wrap
            }
            PracticeCard {
                objectName: "speak.free"
                width: parent.width
                visible: !page.model.recognitionMissing
                systemImage: "text.bubble.fill"
                title: "Free Speech"
                detail: "Speak a sentence, tap any word."
                onClicked: page.model.freeSpeechRequested()
            }
            PracticeCard {
                objectName: "speak.spelling"
                width: parent.width
                visible: !page.model.recognitionMissing && page.model.showsSpelling
                systemImage: "textformat.abc"
                title: "Spelling"
                detail: "Spell a name out loud."
                onClicked: page.model.spellingRequested()
            }
        }
    }

    Item {
        id: continueBar
        objectName: "practice.continueBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: page.model.canContinue
        implicitHeight: continueButton.implicitHeight + 16 + page.safeBottom

        BarMaterial {
            anchors.fill: parent
            colors: page.colors
        }
        PrimaryButtonStyle {
            id: continueButton
            objectName: "practice.continue"
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.topMargin: 8
            anchors.bottomMargin: 8 + page.safeBottom
            text: "Continue"
            onClicked: page.model.start()
        }
    }
}
