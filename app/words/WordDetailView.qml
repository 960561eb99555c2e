pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The page of one word (see WordDetailModel): the word with its article, plural, meaning and
// Listen; the example; its review box, next date and counts with adding and removing; Practise
// and "My recordings"; for an own word Edit and "Delete my word" over the source note. Practice
// and the recordings are pushed onto the stack it lies on; Edit asks for the edit sheet
// (editRequested). Its sound stops when it goes out of sight.
//
//   WordDetailView { env: env; stores: stores; word: "tisch"; stack: navigation }
Rectangle {
    id: root

    // What the practice screens it opens work with; null in previews.
    required property WordsEnvironment env
    required property WordsStores stores
    required property string word
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property WordDetailModel model: detail
    readonly property string title: detail.displayWord

    // The edit sheet for the own word with this text.
    signal editRequested(string text)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WordDetailModel {
        id: detail
        stores: root.stores
        word: root.word
        onClosed: if (root.stack) root.stack.popTo(root)
    }
    Component.onDestruction: detail.disappear()
    onVisibleChanged: if (!visible) detail.disappear()

    Component {
        id: practicePage
        PracticeView { env: root.env }
    }
    Component {
        id: historyPage
        WordHistoryView { env: root.env }
    }

    ColumnScroll {
        objectName: "wordDetail.scroll"
        anchors.fill: parent
        topInset: 12
        bottomInset: 20
        spacing: 20

        // The word.
        Rectangle {
            width: parent.width
            height: wordColumn.implicitHeight + 32
            radius: 12
            color: root.colors.card
            antialiasing: true

            Column {
                id: wordColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8

                Item {
                    width: parent.width
                    height: articleWord.implicitHeight * articleWord.scale
                    ArticleWord {
                        maximumWidth: parent.width
                        id: articleWord
                        objectName: "wordDetail.word"
                        anchors.horizontalCenter: parent.horizontalCenter
                        vocabulary: root.stores.vocabulary
                        word: root.word
                        font: Qt.font({ pixelSize: 34 })
                        // One line, scaled down to half its size at most.
                        scale: Math.max(0.5, Math.min(1, parent.width / Math.max(1, implicitWidth)))
                        transformOrigin: Item.Top
                    }
                }
                Text {
                    objectName: "wordDetail.plural"
                    width: parent.width
                    visible: detail.plural !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: detail.plural
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.inkSecondary
                }
                Text {
                    objectName: "wordDetail.meaning"
                    width: parent.width
                    visible: detail.meaning !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: detail.meaning
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.DemiBold
                    color: root.colors.goldInk
                }
                SecondaryButtonStyle {
                    objectName: "wordDetail.listen"
                    width: parent.width
                    text: "Listen"
                    systemImage: "speaker.wave.2.fill"
                    onClicked: detail.listen()
                }
            }
        }

        ListSection {
            objectName: "wordDetail.example"
            width: parent.width
            visible: detail.example !== ""
            header: "Example"
            Item {
                width: parent.width
                implicitHeight: exampleColumn.implicitHeight + 24
                Accessible.role: Accessible.Button
                Accessible.name: detail.example
                Accessible.onPressAction: detail.listenExample()
                PressTint {
                    anchors.fill: parent
                    pressed: exampleArea.pressed
                    pressedOpacity: 0.06
                    color: root.colors.ink
                }
                Column {
                    id: exampleColumn
                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 4
                    LearningText {
                        objectName: "wordDetail.exampleText"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        content: detail.example
                        font.pixelSize: TextStyle.body
                        font.weight: Font.Medium
                        color: root.colors.ink
                    }
                    Text {
                        objectName: "wordDetail.exampleTranslation"
                        width: parent.width
                        visible: detail.exampleTranslation !== ""
                        wrapMode: Text.WordWrap
                        text: detail.exampleTranslation
                        font.pixelSize: TextStyle.subheadline
                        color: root.colors.inkSecondary
                    }
                }
                MouseArea {
                    id: exampleArea
                    anchors.fill: parent
                    onClicked: detail.listenExample()
                }
            }
        }

        ListSection {
            objectName: "wordDetail.review"
            width: parent.width
            header: "Review"
            Item {
                visible: !detail.inReview
                width: parent.width
                height: 44
                Text {
                    objectName: "wordDetail.notInReview"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Not in your review yet."
                    font.pixelSize: TextStyle.body
                    color: root.colors.inkSecondary
                }
                Rectangle {
                    anchors { left: parent.left; leftMargin: 16; right: parent.right; bottom: parent.bottom }
                    height: 0.5
                    color: root.colors.border
                }
            }
            ListRow {
                objectName: "wordDetail.addToReview"
                visible: !detail.inReview
                symbol: "plus.circle"
                title: "Add to review"
                tappable: true
                separator: false
                onClicked: detail.addToReview()
            }
            Item {
                objectName: "wordDetail.box"
                visible: detail.inReview
                width: parent.width
                height: 44
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Review box"
                    font.pixelSize: TextStyle.body
                    color: root.colors.ink
                }
                BoxDots {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    box: detail.box
                }
                Rectangle {
                    anchors { left: parent.left; leftMargin: 16; right: parent.right; bottom: parent.bottom }
                    height: 0.5
                    color: root.colors.border
                }
            }
            ListRow {
                objectName: "wordDetail.nextReview"
                visible: detail.inReview
                title: "Next review"
                value: detail.nextReview
            }
            ListRow {
                objectName: "wordDetail.counts"
                visible: detail.inReview
                title: "Known / not known"
                value: detail.knownCounts
            }
            ListRow {
                objectName: "wordDetail.removeFromReview"
                visible: detail.inReview
                symbol: "minus.circle"
                title: "Remove from review"
                tappable: true
                destructive: true
                separator: false
                onClicked: detail.removeFromReview()
            }
        }

        ListSection {
            width: parent.width
            ListRow {
                objectName: "wordDetail.practise"
                symbol: "mic.fill"
                title: "Practise pronunciation"
                tappable: true
                separator: detail.hasRecordings
                onClicked: if (root.stack) root.stack.push(practicePage, { text: detail.displayWord })
            }
            ListRow {
                objectName: "wordDetail.recordings"
                visible: detail.hasRecordings
                symbol: "waveform"
                title: "My recordings"
                tappable: true
                chevron: true
                separator: false
                onClicked: if (root.stack) root.stack.push(historyPage, {
                    stores: root.stores, text: detail.displayWord
                })
            }
        }

        ListSection {
            objectName: "wordDetail.own"
            width: parent.width
            visible: detail.isOwn
            footer: detail.sourceNote
            ListRow {
                objectName: "wordDetail.edit"
                symbol: "pencil"
                title: "Edit"
                tappable: true
                onClicked: root.editRequested(detail.ownText)
            }
            ListRow {
                objectName: "wordDetail.delete"
                symbol: "trash"
                title: "Delete my word"
                tappable: true
                destructive: true
                separator: false
                onClicked: detail.deleteOwnWord()
            }
        }
    }
}
