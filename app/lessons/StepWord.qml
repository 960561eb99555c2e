pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The word a lesson step is about, large and centred, shrunk to fit its column.
//
//   StepWord { vocabulary: root.step.vocabulary; word: root.step.word; colors: root.colors }
ArticleWord {
    maximumWidth: parent.width
    anchors.horizontalCenter: parent.horizontalCenter
    font: Qt.font({ pixelSize: 40 })
}
