import QtQuick
import Quendal

// The Learn tab. Its home (level path, review, theme worlds) is still being built.
UnbuiltScreenView {
    objectName: "tab.way"
    title: qsTr("Learn")
    systemImage: "book.fill"
}
