pragma ComponentBehavior: Bound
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
    // The list's header changed its height.
    function headerResized() { keepTopLater.restart() }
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
            color: cardRow.color
        }
        Rectangle {
            visible: cardRow.index < cardRow.count - 1
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 12
            color: cardRow.color
        }
    }

    WordsListParts { id: parts }

    ListView {
        id: list
        objectName: "words.list"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.model.words
        // No current row: the view gives its current row the focus, and a row made current as
        // the search fills an empty list took it from the search field in the header mid-word.
        currentIndex: -1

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

        header: parts.header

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
                onClicked: page.wordOpened(wordCard.word)
            }
        }

        footer: parts.footer
    }
}
