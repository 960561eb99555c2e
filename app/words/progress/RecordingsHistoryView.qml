pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "All recordings" (see RecordingsHistoryModel): one row per text that was recorded, newest
// first, with its count and latest date; a row opens the word history of that text, pushed onto
// the stack the view lies on (wordHistoryRequested says which, for a host without one); swiping
// a row away deletes all of its recordings. Without any: "No recordings yet".
//
//   stack.push(recordingsPage, { env: env, stores: stores })   // in a NavigationStack
Rectangle {
    id: root

    // What the practice screens it opens work with; null in previews.
    required property WordsEnvironment env
    required property WordsStores stores
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property RecordingsHistoryModel model: history
    readonly property string title: "All recordings"

    signal wordHistoryRequested(string text)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    RecordingsHistoryModel {
        id: history
        stores: root.stores
    }

    Component {
        id: historyPage
        WordHistoryView { env: root.env }
    }

    function open(text) {
        root.wordHistoryRequested(text)
        if (root.stack)
            root.stack.push(historyPage, { stores: root.stores, text: text })
    }

    Column {
        objectName: "recordings.empty"
        anchors.centerIn: parent
        width: parent.width - 64
        visible: history.empty
        spacing: 10
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "waveform"
            size: TextStyle.largeTitle
            color: root.colors.inkTertiary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "No recordings yet"
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            color: root.colors.ink
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Everything you record under Practice and Free Speech appears here."
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
    }

    ListView {
        id: list
        objectName: "recordings.list"
        anchors.fill: parent
        anchors.topMargin: 12
        visible: !history.empty
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: history.groups

        delegate: SwipeDeleteRow {
            id: groupRow
            required property int index
            required property string id
            required property string title
            required property string wordText
            required property string caption
            objectName: "recordings.row." + id
            x: 16
            width: list.width - 32
            separator: index < list.count - 1
            Accessible.name: title + ", " + caption
            onClicked: root.open(groupRow.wordText)
            onDeleteRequested: history.deleteGroup(groupRow.id)

            contentItem: Item {
                implicitHeight: groupTexts.implicitHeight
                Column {
                    id: groupTexts
                    anchors.left: parent.left
                    anchors.right: chevron.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: groupRow.title
                        maximumLineCount: 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        font.pixelSize: TextStyle.body
                        color: root.colors.ink
                    }
                    Text {
                        width: parent.width
                        text: groupRow.caption
                        font.pixelSize: TextStyle.caption
                        color: root.colors.inkSecondary
                    }
                }
                SymbolImage {
                    id: chevron
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: TextStyle.footnote
                    color: root.colors.inkTertiary
                }
            }
        }
    }
}
