pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The foot of the Words list: the empty state and the dictionary matches.
//
//   ListView { footer: parts.footer }   // the list of a WordsListPage
Column {
    id: part

    // The page's model and stores; the taps go out as the page's signals.
    required property WordsViewModel model
    required property WordsStores stores
    property ThemePalette colors: Theme.colors

    signal wordOpened(string word)

    width: ListView.view ? ListView.view.width : 0
    topPadding: 16
    bottomPadding: 24
    spacing: 16

    Rectangle {
        objectName: "words.empty"
        x: 16
        width: parent.width - 32
        visible: part.model.emptyState !== WordsViewModel.None
        height: emptyColumn.implicitHeight + 24
        radius: 12
        color: part.colors.card
        antialiasing: true

        Column {
            id: emptyColumn
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 8
            Row {
                spacing: 8
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: part.model.emptySymbol
                    size: TextStyle.headline
                    color: part.colors.accent
                }
                Text {
                    objectName: "words.empty.title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: part.model.emptyTitle
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: part.colors.ink
                }
            }
            Text {
                objectName: "words.empty.detail"
                width: parent.width
                visible: part.model.emptyDetail !== ""
                text: part.model.emptyDetail
                wrapMode: Text.WordWrap
                font.pixelSize: TextStyle.subheadline
                color: part.colors.inkSecondary
            }
        }
    }

    ListSection {
        objectName: "words.dictionary"
        x: 16
        width: parent.width - 32
        visible: part.model.dictionary.count > 0
        header: "In the dictionary"
        Repeater {
            model: part.model.dictionary
            WordRow {
                required property int index
                required word
                required meaning
                required reviewed
                required box
                required due
                objectName: "words.dictionary." + word
                width: parent ? parent.width : 0
                vocabulary: part.stores.vocabulary
                separator: index < part.model.dictionary.count - 1
                onClicked: part.wordOpened(word)
            }
        }
    }
}
