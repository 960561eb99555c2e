pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The practice screen over a list of words, one after another: "n of m" in its title and, while
// a word follows, its next-word action. Every word gets a fresh practice screen; the place is
// kept while this view stays on the navigation stack.
//
//   TopicPracticeView { env: tab.env; words: ["Mücke", "Mucke"]; startIndex: 0 }
Item {
    id: root
    objectName: "topicPractice"

    // Handed to each word's practice screen.
    required property WordsEnvironment env
    property var words: []
    property int startIndex: 0
    property ThemePalette colors: Theme.colors
    readonly property TopicPracticeModel model: place
    // The practice screen of the current word.
    readonly property Item practice: screens.count > 0 ? screens.itemAt(0) : null

    implicitWidth: 390
    implicitHeight: 844

    TopicPracticeModel {
        id: place
        words: root.words
        startIndex: root.startIndex
    }
    Component.onCompleted: place.appear()

    Repeater {
        id: screens
        // One entry, the index: a new index makes a new practice screen.
        model: place.started ? [place.index] : []
        delegate: PracticeView {
            required property int modelData
            width: root.width
            height: root.height
            env: root.env
            text: place.words[modelData] || ""
            progress: place.progress
            hasNext: place.hasNext
            onNext: place.next()
        }
    }
}
