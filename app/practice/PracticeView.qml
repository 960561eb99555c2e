import QtQuick
import Quendal

// The practice screen. The Speak tab shows it with no word, no progress and no next-word action.
// Still being built.
UnbuiltScreenView {
    objectName: "tab.practice"
    title: qsTr("Speak")
    systemImage: "mic.fill"

    // The word to practise; empty: the screen chooses.
    property string text
    // The place in a series of words, when shown inside one.
    property var progress: null
    // The learner asks for the next word of the series.
    signal next()
}
