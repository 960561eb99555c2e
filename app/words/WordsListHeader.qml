pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The head of the Words list: the search field, the four count tiles, Add and "Create with AI",
// "Topics & lessons", the filter, the own-lesson and own-practice sections, the words' heading.
//
//   ListView { header: parts.header }   // the list of a WordsListPage
Column {
    id: part

    // The page's model and stores; the taps go out as the page's signals.
    required property WordsViewModel model
    required property WordsStores stores
    property ThemePalette colors: Theme.colors

    signal addRequested()
    signal createWithAiRequested()
    signal headerResized()
    signal ownLessonRequested()
    signal ownPracticeRequested()
    signal roadRequested()
    signal worldsRequested()

    width: ListView.view ? ListView.view.width : 0
    onHeightChanged: part.headerResized()
    spacing: 16
    topPadding: 8
    bottomPadding: part.model.words.count > 0 ? 6 : 16

    Rectangle {
        x: 16
        width: parent.width - 32
        height: 40
        radius: 10
        color: part.colors.secondaryFill
        antialiasing: true

        TextInput {
            id: searchField
            objectName: "words.search"
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            verticalAlignment: TextInput.AlignVCenter
            text: part.model.search
            onTextEdited: part.model.search = text
            font.pixelSize: TextStyle.body
            color: part.colors.ink
            clip: true
            inputMethodHints: Qt.ImhNoPredictiveText
            Accessible.role: Accessible.EditableText
            Accessible.name: part.model.searchPrompt

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                text: part.model.searchPrompt
                elide: Text.ElideRight
                font: searchField.font
                color: part.colors.inkTertiary
                visible: searchField.text === ""
            }
        }
    }

    Row {
        id: tiles
        x: 16
        width: parent.width - 32
        spacing: 10
        readonly property real tileWidth: (width - 3 * spacing) / 4
        StatTile {
            objectName: "words.tile.due"
            width: tiles.tileWidth
            value: part.model.dueCount
            label: "due"
            tint: part.model.dueCount > 0 ? part.colors.gold : part.colors.ink
        }
        StatTile {
            objectName: "words.tile.learning"
            width: tiles.tileWidth
            value: part.model.learningCount
            label: "learning"
            tint: part.colors.accent
        }
        StatTile {
            objectName: "words.tile.mastered"
            width: tiles.tileWidth
            value: part.model.masteredCount
            label: "mastered"
            tint: part.colors.success
        }
        StatTile {
            objectName: "words.tile.own"
            width: tiles.tileWidth
            value: part.model.ownCount
            label: "own"
            tint: part.colors.ink
        }
    }

    Row {
        id: actions
        x: 16
        width: parent.width - 32
        spacing: 10
        SecondaryButtonStyle {
            objectName: "words.addWord"
            width: (actions.width - actions.spacing) / 2
            compact: true
            text: "Add"
            systemImage: "plus"
            font.pixelSize: TextStyle.subheadline
            onClicked: part.addRequested()
        }
        PrimaryButtonStyle {
            objectName: "words.import"
            width: (actions.width - actions.spacing) / 2
            compact: true
            text: "Create with AI"
            systemImage: "sparkles"
            font.pixelSize: TextStyle.subheadline
            onClicked: part.createWithAiRequested()
        }
    }

    ListSection {
        x: 16
        width: parent.width - 32
        ListRow {
            objectName: "words.worlds"
            symbol: "map"
            title: "Topics & lessons"
            tappable: true
            chevron: true
            separator: false
            onClicked: part.worldsRequested()
        }
    }

    SegmentedPicker {
        objectName: "words.filter"
        x: 16
        width: parent.width - 32
        title: "Show"
        labels: part.model.filterLabels
        currentIndex: part.model.filterIndex
        onChosen: index => part.model.chooseFilter(index)
    }

    ListSection {
        objectName: "words.ownLesson"
        x: 16
        width: parent.width - 32
        visible: part.model.showsOwnLesson
        footer: "Your own words go through the same lesson as all others: get to know them, three short games, a drive. Then they come back for review."
        ListRow {
            objectName: "words.learnOwn"
            symbol: "sparkles"
            title: part.model.ownLessonTitle
            tappable: true
            separator: false
            onClicked: part.ownLessonRequested()
        }
    }

    ListSection {
        objectName: "words.ownPractice"
        x: 16
        width: parent.width - 32
        visible: part.model.showsOwnPractice
        ListRow {
            objectName: "mywords.practice"
            symbol: "mic.fill"
            title: "Practise the pronunciation of my words"
            tappable: true
            onClicked: part.ownPracticeRequested()
        }
        ListRow {
            objectName: "mywords.road"
            symbol: "road.lanes"
            title: "Drive my words on the sound road"
            tappable: true
            chevron: true
            separator: false
            onClicked: part.roadRequested()
        }
    }

    Text {
        objectName: "words.header"
        x: 32
        width: parent.width - 64
        visible: part.model.words.count > 0
        text: part.model.wordsHeader.toUpperCase()
        font.pixelSize: TextStyle.footnote
        color: part.colors.inkSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: part.model.wordsHeader
    }
}
