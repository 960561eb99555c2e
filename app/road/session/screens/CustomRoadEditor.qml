pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The sheet that makes a new own road or changes one: a name, the words (typed, the saved words
// added, or ten suggested from a topic) with their count, and the sound focus that decides which
// sounds may block a gate. Nothing is stored before "Save road"; the host closes the sheet on
// closed().
//
//   CustomRoadEditor { env: root.env; ownId: root.editing; onClosed: root.closeSheet() }   // the road list's sheet
Rectangle {
    id: root
    objectName: "road.editor"

    required property RoadEnvironment env
    // The own road to change (its id); empty for a new road.
    property string ownId
    property ThemePalette colors: Theme.colors
    readonly property CustomRoadEditorModel form: editorModel

    // Cancel (saved false) or the road was stored (saved true).
    signal closed(bool saved)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    CustomRoadEditorModel {
        id: editorModel
    }
    Component.onCompleted: editorModel.open(root.env, root.ownId)

    Connections {
        target: editorModel
        function onSaved() { root.closed(true) }
    }

    OwnWordBar {
        id: bar
        objectName: "road.editor.bar"
        width: root.width
        title: editorModel.title
        confirmText: "Save road"
        confirmName: "road.editor.save"
        confirmEnabled: editorModel.canSave
        onCancelled: root.closed(false)
        onConfirmed: editorModel.save()
    }

    ColumnScroll {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topInset: 20
        bottomInset: 20
        spacing: 24
        maxWidth: 640

        ListSection {
            width: parent.width
            header: "Name"

            OwnWordField {
                objectName: "road.editor.name"
                text: editorModel.name
                placeholder: "e.g. Kitchen words"
                separator: false
                onEdited: (text) => editorModel.name = text
            }
        }
        ListSection {
            width: parent.width
            header: "Words"

            OwnWordField {
                id: wordsField
                objectName: "road.editor.words"
                text: editorModel.text
                placeholder: "One word per line, or separated by commas"
                maxLines: 10
                minimumHeight: 3 * TextStyle.body * 1.3 + 22
                onEdited: (text) => editorModel.text = text
            }
            Text {
                objectName: "road.editor.counter"
                x: 16
                width: parent.width - 32
                topPadding: 8
                bottomPadding: 8
                text: editorModel.counter
                font.pixelSize: TextStyle.caption
                color: root.colors.inkSecondary
            }
            ListRow {
                objectName: "road.editor.addSaved"
                visible: editorModel.hasSavedWords
                symbol: "star"
                title: "Add my saved words"
                tappable: true
                separator: false
                onClicked: editorModel.addSavedWords()
            }
        }
        ListSection {
            width: parent.width
            header: "Suggestions"

            MenuPickerRow {
                objectName: "road.editor.topic"
                title: "Topic"
                labels: editorModel.topicLabels
                values: editorModel.topicValues
                value: editorModel.suggestTopic
                onChosen: (value) => editorModel.suggestTopic = value
            }
            ListRow {
                objectName: "road.editor.suggest"
                symbol: "wand.and.stars"
                title: "Suggest 10 words"
                tappable: true
                separator: false
                onClicked: editorModel.suggestWords()
            }
        }
        ListSection {
            width: parent.width
            header: "Check"
            footer: "Only sounds of the chosen focus close the gate. Other sounds are shown as hints."

            MenuPickerRow {
                objectName: "road.editor.focus"
                title: "Sound focus"
                labels: editorModel.focusLabels
                values: editorModel.focusValues
                value: editorModel.focusTopic
                separator: false
                onChosen: (value) => editorModel.focusTopic = value
            }
        }
    }
}
