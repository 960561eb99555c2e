import QtQuick
import Quendal

// The header and footer of a WordsListPage's list. Qt 6.4's ListView cannot make the components
// of a file bound to its components, so they are made here, in a file that is not bound and
// names no outer id: each part finds its page as the parent of the list it belongs to, untyped
// (naming the page's type here would make the page and its parts need each other).
//
//   ListView { header: parts.header; footer: parts.footer }   WordsListParts { id: parts }
QtObject {
    readonly property Component header: Component {
        WordsListHeader {
            readonly property var page: ListView.view ? ListView.view.parent : null
            model: page ? page.model : null
            stores: page ? page.stores : null
            onAddRequested: page.addRequested()
            onCreateWithAiRequested: page.createWithAiRequested()
            onWorldsRequested: page.worldsRequested()
            onOwnLessonRequested: page.ownLessonRequested()
            onOwnPracticeRequested: page.ownPracticeRequested()
            onRoadRequested: page.roadRequested()
            onHeaderResized: page.headerResized()
        }
    }
    readonly property Component footer: Component {
        WordsListFooter {
            readonly property var page: ListView.view ? ListView.view.parent : null
            model: page ? page.model : null
            stores: page ? page.stores : null
            onWordOpened: word => page.wordOpened(word)
        }
    }
}
