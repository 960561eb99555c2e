pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The lesson's done screen: the road's stars (at least one), "Lesson done", where the words go
// now, every word with its meaning, and "Done".
ColumnScroll {
    id: root
    objectName: "lesson.doneScreen"

    required property LessonFlowModel flow
    property ThemePalette colors: Theme.colors

    maxWidth: 640
    spacing: 18

    Row {
        objectName: "lesson.stars"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 20
        spacing: 8
        Repeater {
            model: 3
            SymbolImage {
                required property int index
                readonly property bool filled: index < root.flow.filledStars
                objectName: filled ? "lesson.star.filled" : "lesson.star.empty"
                name: filled ? "star.fill" : "star"
                size: 38
                color: filled ? root.colors.gold : root.colors.inkTertiary
                opacity: filled ? 1 : 0.5
            }
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Lesson done")
        font.pixelSize: TextStyle.title
        font.weight: Font.Black
        color: root.colors.ink
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("These words are now in your review. They come back tomorrow, then at growing intervals.")
        font.pixelSize: TextStyle.subheadline
        color: root.colors.inkSecondary
    }
    CardModifier {
        width: parent.width
        padding: 14
        Column {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.flow.wordLines
                // A word with its article and, at the trailing side, its meaning.
                Item {
                    id: wordLine
                    required property string word
                    required property string meaning
                    objectName: "lesson.wordLine"
                    width: parent.width
                    height: Math.max(label.implicitHeight, meaningText.implicitHeight)
                    ArticleWord {
                        id: label
                        anchors.verticalCenter: parent.verticalCenter
                        vocabulary: root.flow.vocabulary
                        word: wordLine.word
                        font: Qt.font({ pixelSize: TextStyle.headline })
                    }
                    Text {
                        id: meaningText
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        width: Math.min(implicitWidth, parent.width - label.width - 6)
                        horizontalAlignment: Text.AlignRight
                        text: wordLine.meaning
                        font.pixelSize: TextStyle.subheadline
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.floor(TextStyle.subheadline * 0.7)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: root.colors.goldInk
                    }
                }
            }
        }
    }
    PrimaryButtonStyle {
        objectName: "lesson.done"
        width: parent.width
        text: qsTr("Done")
        onClicked: root.flow.finish()
    }
}
