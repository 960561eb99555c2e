import QtQuick
import Quendal

// The Words tab. Its list, filters and word import are still being built.
UnbuiltScreenView {
    objectName: "tab.words"
    title: qsTr("Words")
    systemImage: "character.book.closed.fill"
}
