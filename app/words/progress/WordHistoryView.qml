pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The recordings of one text (see WordHistoryModel): "Practise this word" (pushed onto the stack
// the view lies on; practiseRequested says which text, for a host without one), saving it to or
// removing it from the own words (asking first when the own word holds the learner's details),
// "Then and now", and the takes with play/stop, date, verdict and length; swiping a take away
// deletes it. The player stops when the view goes out of sight.
//
//   stack.push(historyPage, { env: env, stores: stores, text: "Tisch" })   // in a NavigationStack
Rectangle {
    id: root

    // What the practice screens it opens work with; null in previews.
    required property WordsEnvironment env
    required property WordsStores stores
    required property string text
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property WordHistoryModel model: history
    readonly property string title: history.title

    signal practiseRequested(string text)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WordHistoryModel {
        id: history
        stores: root.stores
        text: root.text
    }
    Component.onDestruction: history.disappear()
    onVisibleChanged: if (!visible) history.disappear()

    Component {
        id: practicePage
        PracticeView { env: root.env }
    }

    ColumnScroll {
        objectName: "history.scroll"
        anchors.fill: parent
        topInset: 12
        bottomInset: 20
        spacing: 20

        ListSection {
            objectName: "history.actions"
            width: parent.width
            visible: history.showsWordActions || history.showsCompare
            footer: history.footer
            ListRow {
                objectName: "history.practise"
                visible: history.showsWordActions
                symbol: "mic.fill"
                title: "Practise this word"
                tappable: true
                onClicked: {
                    root.practiseRequested(history.title)
                    if (root.stack)
                        root.stack.push(practicePage, { text: history.title })
                }
            }
            ListRow {
                objectName: "history.save"
                visible: history.showsWordActions
                symbol: history.saveSymbol
                title: history.saveTitle
                tappable: true
                separator: history.showsCompare
                onClicked: history.toggleSaved()
            }
            ListRow {
                objectName: "history.compare"
                visible: history.showsCompare
                enabled: !history.comparing
                symbol: "arrow.left.arrow.right"
                title: history.compareTitle
                tappable: true
                separator: false
                onClicked: history.compareThenAndNow()
            }
        }

        ListSection {
            objectName: "history.recordings"
            width: parent.width
            visible: history.count > 0
            header: "Recordings"
            Repeater {
                model: history.recordings
                SwipeDeleteRow {
                    id: take
                    required property int index
                    required property string id
                    required property string dateText
                    required property string verdictText
                    required property string durationText
                    readonly property bool sounding: history.playingId === id && history.isPlaying
                    objectName: "history.row." + id
                    width: parent ? parent.width : 0
                    separator: index < history.count - 1
                    Accessible.name: dateText + ", " + verdictText + ", " + durationText
                    onDeleteRequested: history.deleteRecording(take.id)

                    contentItem: Item {
                        implicitHeight: Math.max(playButton.implicitHeight, takeTexts.implicitHeight)
                        T.AbstractButton {
                            id: playButton
                            objectName: "history.play." + take.id
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: 36
                            implicitHeight: 36
                            Accessible.name: take.sounding ? "Stop" : "Play audio"
                            contentItem: SymbolImage {
                                name: take.sounding ? "stop.circle.fill" : "play.circle.fill"
                                size: TextStyle.title
                                color: root.colors.accent
                            }
                            onClicked: history.togglePlayback(take.id)
                        }
                        Column {
                            id: takeTexts
                            anchors.left: playButton.right
                            anchors.leftMargin: 12
                            anchors.right: duration.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: take.dateText
                                elide: Text.ElideRight
                                font.pixelSize: TextStyle.body
                                color: root.colors.ink
                            }
                            Text {
                                width: parent.width
                                text: take.verdictText
                                elide: Text.ElideRight
                                font.pixelSize: TextStyle.caption
                                color: root.colors.inkSecondary
                            }
                        }
                        Text {
                            id: duration
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: take.durationText
                            font.pixelSize: TextStyle.caption
                            color: root.colors.inkSecondary
                        }
                    }
                }
            }
        }

        ListSection {
            objectName: "history.none"
            width: parent.width
            visible: history.count === 0
            Item {
                width: parent.width
                height: 44
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Not practised yet"
                    font.pixelSize: TextStyle.body
                    color: root.colors.inkSecondary
                }
            }
        }
    }

    ConfirmationSheet {
        objectName: "history.confirmRemove"
        shown: history.confirmingRemoval
        title: history.removalQuestion
        actionText: "Remove"
        onConfirmed: history.confirmRemoval()
        onCancelled: history.cancelRemoval()
    }
}
