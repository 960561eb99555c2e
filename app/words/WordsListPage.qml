import QtQuick
import Quendal

// The Words tab's list (see WordsViewModel): the search field, the four count tiles, Add and
// "Create with AI", "Topics & lessons", the filter; the own-lesson and own-practice sections;
// the listed words; the empty state; the dictionary matches. Every action is a signal the tab
// answers. Each time the list comes on screen the model looks again (appear()).
Item {
    id: page

    required property WordsViewModel model
    required property WordsStores stores
    property ThemePalette colors: Theme.colors

    signal wordOpened(string word)
    signal addRequested()
    signal createWithAiRequested()
    signal worldsRequested()
    signal ownLessonRequested()
    signal ownPracticeRequested()
    signal roadRequested()

    onVisibleChanged: if (visible) page.model.appear()
    Component.onCompleted: if (visible) page.model.appear()

    component CardRow: Rectangle {
        id: cardRow
        required property int index
        property int count: 0
        x: 16
        width: ListView.view ? ListView.view.width - 32 : 320
        radius: 12
        color: page.colors.card
        antialiasing: true
        // Square corners where the row meets its neighbours.
        Rectangle {
            visible: cardRow.index > 0
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 12
            color: parent.color
        }
        Rectangle {
            visible: cardRow.index < cardRow.count - 1
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 12
            color: parent.color
        }
    }

    ListView {
        id: list
        objectName: "words.list"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.model.words

        // The header grows after the first layout (tiles, sections, the words arrive): until the
        // learner scrolls, the list keeps its top, search field included, in view.
        property bool scrolled: false
        onMovementStarted: scrolled = true
        function keepTop() {
            if (!scrolled)
                contentY = originY
        }
        onOriginYChanged: keepTop()
        onCountChanged: keepTopLater.restart()
        // Once the layout has settled. A timer of the list's own, not a deferred call: the list
        // goes with its view tree (a new learning language), and a call left pending would run
        // on it after it is gone.
        Timer {
            id: keepTopLater
            interval: 0
            onTriggered: list.keepTop()
        }

        header: Column {
            width: list.width
            onHeightChanged: keepTopLater.restart()
            spacing: 16
            topPadding: 8
            bottomPadding: page.model.words.count > 0 ? 6 : 16

            Rectangle {
                x: 16
                width: parent.width - 32
                height: 40
                radius: 10
                color: page.colors.secondaryFill
                antialiasing: true

                TextInput {
                    id: searchField
                    objectName: "words.search"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: TextInput.AlignVCenter
                    text: page.model.search
                    onTextEdited: page.model.search = text
                    font.pixelSize: TextStyle.body
                    color: page.colors.ink
                    clip: true
                    inputMethodHints: Qt.ImhNoPredictiveText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: page.model.searchPrompt

                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        text: page.model.searchPrompt
                        elide: Text.ElideRight
                        font: searchField.font
                        color: page.colors.inkTertiary
                        visible: searchField.text === ""
                    }
                }
            }

            Row {
                x: 16
                width: parent.width - 32
                spacing: 10
                readonly property real tileWidth: (width - 3 * spacing) / 4
                StatTile {
                    objectName: "words.tile.due"
                    width: parent.tileWidth
                    value: page.model.dueCount
                    label: "due"
                    tint: page.model.dueCount > 0 ? page.colors.gold : page.colors.ink
                    colors: page.colors
                }
                StatTile {
                    objectName: "words.tile.learning"
                    width: parent.tileWidth
                    value: page.model.learningCount
                    label: "learning"
                    tint: page.colors.accent
                    colors: page.colors
                }
                StatTile {
                    objectName: "words.tile.mastered"
                    width: parent.tileWidth
                    value: page.model.masteredCount
                    label: "mastered"
                    tint: page.colors.success
                    colors: page.colors
                }
                StatTile {
                    objectName: "words.tile.own"
                    width: parent.tileWidth
                    value: page.model.ownCount
                    label: "own"
                    tint: page.colors.ink
                    colors: page.colors
                }
            }

            Row {
                x: 16
                width: parent.width - 32
                spacing: 10
                SecondaryButtonStyle {
                    objectName: "words.addWord"
                    width: (parent.width - parent.spacing) / 2
                    compact: true
                    text: "Add"
                    systemImage: "plus"
                    font.pixelSize: TextStyle.subheadline
                    colors: page.colors
                    onClicked: page.addRequested()
                }
                PrimaryButtonStyle {
                    objectName: "words.import"
                    width: (parent.width - parent.spacing) / 2
                    compact: true
                    text: "Create with AI"
                    systemImage: "sparkles"
                    font.pixelSize: TextStyle.subheadline
                    colors: page.colors
                    onClicked: page.createWithAiRequested()
                }
            }

            ListSection {
                x: 16
                width: parent.width - 32
                colors: page.colors
                ListRow {
                    objectName: "words.worlds"
                    symbol: "map"
                    title: "Topics & lessons"
                    tappable: true
                    chevron: true
                    separator: false
                    colors: page.colors
                    onClicked: page.worldsRequested()
                }
            }

            SegmentedPicker {
                objectName: "words.filter"
                x: 16
                width: parent.width - 32
                title: "Show"
                labels: page.model.filterLabels
                currentIndex: page.model.filterIndex
                colors: page.colors
                onChosen: index => page.model.chooseFilter(index)
            }

            ListSection {
                objectName: "words.ownLesson"
                x: 16
                width: parent.width - 32
                visible: page.model.showsOwnLesson
                footer: "Your own words go through the same lesson as all others: get to know them, three short games, a drive. Then they come back for review."
                colors: page.colors
                ListRow {
                    objectName: "words.learnOwn"
                    symbol: "sparkles"
                    title: page.model.ownLessonTitle
                    tappable: true
                    separator: false
                    colors: page.colors
                    onClicked: page.ownLessonRequested()
                }
            }

            ListSection {
                objectName: "words.ownPractice"
                x: 16
                width: parent.width - 32
                visible: page.model.showsOwnPractice
                colors: page.colors
                ListRow {
                    objectName: "mywords.practice"
                    symbol: "mic.fill"
                    title: "Practise the pronunciation of my words"
                    tappable: true
                    colors: page.colors
                    onClicked: page.ownPracticeRequested()
                }
                ListRow {
                    objectName: "mywords.road"
                    symbol: "road.lanes"
                    title: "Drive my words on the sound road"
                    tappable: true
                    chevron: true
                    separator: false
                    colors: page.colors
                    onClicked: page.roadRequested()
                }
            }

            Text {
                objectName: "words.header"
                x: 32
                width: parent.width - 64
                visible: page.model.words.count > 0
                text: page.model.wordsHeader.toUpperCase()
                font.pixelSize: TextStyle.footnote
                color: page.colors.inkSecondary
                Accessible.role: Accessible.Heading
                Accessible.name: page.model.wordsHeader
            }
        }

        delegate: CardRow {
            id: wordCard
            required property string word
            required property string meaning
            required property bool reviewed
            required property int box
            required property bool due
            objectName: "words.row." + word
            count: list.count
            height: wordRow.implicitHeight
            WordRow {
                id: wordRow
                width: parent.width
                vocabulary: page.stores.vocabulary
                word: wordCard.word
                meaning: wordCard.meaning
                reviewed: wordCard.reviewed
                box: wordCard.box
                due: wordCard.due
                separator: wordCard.index < list.count - 1
                colors: page.colors
                onClicked: page.wordOpened(wordCard.word)
            }
        }

        footer: Column {
            width: list.width
            topPadding: 16
            bottomPadding: 24
            spacing: 16

            Rectangle {
                objectName: "words.empty"
                x: 16
                width: parent.width - 32
                visible: page.model.emptyState !== ""
                height: emptyColumn.implicitHeight + 24
                radius: 12
                color: page.colors.card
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
                            name: page.model.emptySymbol
                            size: TextStyle.headline
                            color: page.colors.accent
                        }
                        Text {
                            objectName: "words.empty.title"
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.model.emptyTitle
                            font.pixelSize: TextStyle.headline
                            font.weight: Font.DemiBold
                            color: page.colors.ink
                        }
                    }
                    Text {
                        objectName: "words.empty.detail"
                        width: parent.width
                        visible: page.model.emptyDetail !== ""
                        text: page.model.emptyDetail
                        wrapMode: Text.WordWrap
                        font.pixelSize: TextStyle.subheadline
                        color: page.colors.inkSecondary
                    }
                }
            }

            ListSection {
                objectName: "words.dictionary"
                x: 16
                width: parent.width - 32
                visible: page.model.dictionary.count > 0
                header: "In the dictionary"
                colors: page.colors
                Repeater {
                    model: page.model.dictionary
                    WordRow {
                        required property int index
                        required word
                        required meaning
                        required reviewed
                        required box
                        required due
                        objectName: "words.dictionary." + word
                        width: parent ? parent.width : 0
                        vocabulary: page.stores.vocabulary
                        separator: index < page.model.dictionary.count - 1
                        colors: page.colors
                        onClicked: page.wordOpened(word)
                    }
                }
            }
        }
    }
}
