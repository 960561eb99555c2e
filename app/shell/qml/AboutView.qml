pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The About screen: the storage the recordings and the speech model take, with the deletion of
// the speech model behind a question; the models, data sources and licences; the credits of the
// recorded speakers (only when the package has some); and the word database. The figures are
// measured each time the screen is shown, and again after a deletion.
//
//   AboutView { models: app.models; recordings: app.store; references: library; onOpenVoiceCredits: … }
Rectangle {
    id: root

    required property QtObject models
    required property QtObject recordings
    required property QtObject references
    property ThemePalette colors: Theme.colors
    readonly property AboutModel model: about
    readonly property string title: "About"

    // The "word recordings" row was tapped: the voice credits are to be pushed.
    signal openVoiceCredits()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    AboutModel {
        id: about
        models: root.models
        recordings: root.recordings
        references: root.references
    }
    Component.onCompleted: about.measure()

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: page.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: page
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 24

            Text {
                text: root.title
                font.pixelSize: TextStyle.largeTitle
                font.weight: Font.Bold
                color: root.colors.ink
                Accessible.role: Accessible.Heading
            }

            ListSection {
                objectName: "about.storage"
                width: page.width
                header: "Storage"
                ListRow {
                    objectName: "about.recordings"
                    title: "Recordings"
                    value: about.recordingsText
                }
                ListRow {
                    objectName: "about.model"
                    title: "Speech model for the pronunciation check"
                    value: about.modelText
                }
                ListRow {
                    objectName: "about.delete"
                    title: "Delete speech model"
                    tappable: true
                    destructive: true
                    separator: false
                    enabled: about.deleteEnabled
                    onClicked: about.requestDelete()
                }
            }

            ListSection {
                width: page.width
                header: "Models and licenses"
                footer: "Everything is processed on this device. No recording leaves your device."
                Repeater {
                    model: about.modelRows
                    ListRow {
                        required property string modelData
                        required property int index
                        title: modelData
                        separator: index < about.modelRows.length - 1
                    }
                }
            }

            ListSection {
                objectName: "about.speakers"
                visible: about.showsSpeakers
                width: page.width
                header: "Speaker recordings"
                footer: about.speakersFooter
                Repeater {
                    model: about.clips
                    ListRow {
                        required property string word
                        required detail
                        required property int index
                        title: word
                        separator: index < about.clips.count - 1
                    }
                }
            }

            ListSection {
                objectName: "about.wordRecordings"
                visible: about.commonsVoices >= 1
                width: page.width
                header: "Word recordings"
                footer: "Each word recording names its speaker and license; tap to see all. Trimmed and adjusted in volume for the app."
                ListRow {
                    objectName: "about.voiceCredits"
                    title: about.wordRecordingsText
                    tappable: true
                    chevron: true
                    separator: false
                    onClicked: root.openVoiceCredits()
                }
            }

            ListSection {
                width: page.width
                header: "Words"
                ListRow {
                    title: about.wordsText
                    separator: false
                }
            }
        }
    }

    // The question before the deletion; cancelling changes nothing.
    ConfirmationSheet {
        objectName: "about.confirm"
        shown: about.confirmDelete
        title: "Delete the speech model? You can download it again at any time."
        actionText: "Delete"
        onConfirmed: about.confirmDeletion()
        onCancelled: about.confirmDelete = false
    }
}
