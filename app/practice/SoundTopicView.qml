pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One sound topic: its explanation, the how-to video of the sound, a note when the check does
// not cover the contrast, the playback speed and the word pairs. A word plays on a tap (its
// recording, else the system voice); the microphone of a pair, or "Practise all words", asks the
// host to push the practice of the topic's words (`practiceRequested`):
// TopicPracticeView { words: words; startIndex: startIndex }. Coming back, the host calls
// model.endSession().
//
//   SoundTopicView { env: tab.env; topicId: "u-ue"; onPracticeRequested: … }
Rectangle {
    id: root
    objectName: "soundTopic"

    // What plays the words, and the stores of the how-to video; null: neither (previews).
    required property WordsEnvironment env
    property string topicId
    // For the how-to video; without them it is not offered.
    readonly property QtObject models: env ? env.stores.models : null
    readonly property QtObject vocabulary: env ? env.stores.vocabulary : null
    // The bottom safe-area inset the host leaves to the screen: the bar's material reaches under
    // it, the bar's content stays above it.
    property real safeBottom: 0
    property ThemePalette colors: Theme.colors
    readonly property SoundTopicModel model: topic
    readonly property string title: topic.title

    signal practiceRequested(var words, int startIndex)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    SoundTopicModel {
        id: topic
        env: root.env
        topicId: root.topicId
        onPracticeRequested: (words, startIndex) => root.practiceRequested(words, startIndex)
    }
    Component.onDestruction: topic.disappear()

    component WordButton: SecondaryButtonStyle {
        id: wordButton
        property string word
        property string symbol
        property string label
        leftPadding: 10
        rightPadding: 10
        Accessible.name: label
        contentItem: Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: wordButton.symbol
                size: TextStyle.caption
                color: wordButton.colors.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: wordButton.availableWidth - 6 - TextStyle.caption * 1.2
                text: wordButton.word
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: TextStyle.body * 0.7
                font.pixelSize: TextStyle.body
                font.weight: Font.DemiBold
                color: wordButton.colors.ink
                elide: Text.ElideRight
            }
        }
    }

    Flickable {
        id: page
        // Under the bar too, which blurs what scrolls there.
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
        contentHeight: column.implicitHeight + 32 + bar.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 16
            y: 16
            width: page.width - 32
            spacing: 18

            Rectangle {
                objectName: "soundTopic.explanation"
                width: parent.width
                height: explanation.implicitHeight + 28
                radius: 14
                color: root.colors.card
                antialiasing: true
                Text {
                    id: explanation
                    x: 14
                    y: 14
                    width: parent.width - 28
                    text: topic.explanation
                    wrapMode: Text.Wrap
                    font.pixelSize: TextStyle.body
                    color: root.colors.ink
                }
            }
            BoundLoader {
                objectName: "soundTopic.video"
                width: parent.width
                active: topic.videoId !== "" && root.models !== null
                visible: active
                sourceComponent: VideoButton {
                    models: root.models
                    vocabulary: root.vocabulary
                    videoId: topic.videoId
                    title: qsTr("Watch how to form the sound")
                }
            }
            Row {
                objectName: "soundTopic.listenOnly"
                visible: !topic.assessable
                width: parent.width
                spacing: 6
                SymbolImage {
                    name: "ear"
                    size: TextStyle.footnote
                    color: root.colors.inkSecondary
                }
                Text {
                    width: parent.width - 30
                    text: qsTr("Automatic assessment does not cover this contrast yet. Listen and compare.")
                    wrapMode: Text.Wrap
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.inkSecondary
                }
            }
            Column {
                width: parent.width
                spacing: 8
                Text {
                    text: qsTr("Listen to the difference")
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    width: parent.width
                    text: qsTr("Tap a word to hear it. The microphone starts practising at that pair.")
                    wrapMode: Text.Wrap
                    font.pixelSize: TextStyle.caption
                    color: root.colors.inkSecondary
                }
                SpeedPicker {
                    width: parent.width
                }
            }
            Column {
                objectName: "soundTopic.pairs"
                width: parent.width
                spacing: 10
                Repeater {
                    model: topic.pairs
                    delegate: Row {
                        id: pair
                        required property int index
                        required property string a
                        required property string b
                        required property string aSymbol
                        required property string bSymbol
                        required property string aLabel
                        required property string bLabel
                        required property string practiseLabel
                        objectName: "soundTopic.pair." + index
                        width: column.width
                        spacing: 8
                        WordButton {
                            objectName: "soundTopic.pair." + pair.index + ".a"
                            width: (pair.width - practise.width - 2 * pair.spacing) / 2
                            word: pair.a
                            symbol: pair.aSymbol
                            label: pair.aLabel
                            onClicked: topic.play(pair.a)
                        }
                        WordButton {
                            objectName: "soundTopic.pair." + pair.index + ".b"
                            width: (pair.width - practise.width - 2 * pair.spacing) / 2
                            word: pair.b
                            symbol: pair.bSymbol
                            label: pair.bLabel
                            onClicked: topic.play(pair.b)
                        }
                        SecondaryButtonStyle {
                            id: practise
                            objectName: "soundTopic.pair." + pair.index + ".practise"
                            leftPadding: 12
                            rightPadding: 12
                            Accessible.name: pair.practiseLabel
                            contentItem: SymbolImage {
                                width: 22
                                name: "mic.fill"
                                color: root.colors.accent
                            }
                            onClicked: topic.practisePair(pair.index)
                        }
                    }
                }
            }
        }
    }

    MaterialBackdrop {
        id: underBar
        sourceItem: page
        sourceRect: Qt.rect(0, page.height - bar.height, page.width, bar.height)
    }
    Item {
        id: bar
        objectName: "soundTopic.bar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: practiseAll.implicitHeight + 16 + root.safeBottom
        BarMaterial {
            anchors.fill: parent
            backdrop: underBar
        }
        PrimaryButtonStyle {
            id: practiseAll
            objectName: "soundTopic.practiseAll"
            x: 16
            y: 8
            width: parent.width - 32
            text: qsTr("Practise all words")
            systemImage: "mic.fill"
            onClicked: topic.practiseAll()
        }
    }
}
