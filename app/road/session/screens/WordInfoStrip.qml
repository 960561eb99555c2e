pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// What the word just spoken was: its article in the article's colour, the word, the plural and
// the translation; under them the example, read aloud on a tap.
//
//   WordInfoStrip { word: "Tante"; card: model.card; onExampleTapped: model.speakExample() }
Rectangle {
    id: root
    objectName: "road.strip"

    property string word
    property roadWordCard card
    property ThemePalette colors: Theme.colors

    signal exampleTapped()

    implicitHeight: column.implicitHeight + 20
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.08)
    // A right-to-left word leads from the right, its translation at the left end.
    LayoutMirroring.enabled: LearningScript.rightToLeft
    LayoutMirroring.childrenInherit: true

    Column {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 4

        // Article, word and plural from the leading edge; the translation at the far end.
        Item {
            width: parent.width
            implicitHeight: Math.max(leading.implicitHeight, translation.implicitHeight)
            Row {
                id: leading
                anchors.left: parent.left
                spacing: 6
                Text {
                    visible: root.card.article !== ""
                    anchors.baseline: wordText.baseline
                    text: root.card.article
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.Black
                    color: visible ? root.colors.articleColor(root.card.article) : "white"
                }
                Text {
                    id: wordText
                    objectName: "road.strip.word"
                    text: root.word
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.Black
                    color: "white"
                }
                Text {
                    visible: root.card.plural !== ""
                    anchors.baseline: wordText.baseline
                    text: "· die " + root.card.plural
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.subheadline
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }
            Text {
                id: translation
                objectName: "road.strip.translation"
                visible: root.card.translation !== ""
                anchors.right: parent.right
                anchors.verticalCenter: leading.verticalCenter
                width: Math.max(0, parent.width - leading.implicitWidth - 4)
                horizontalAlignment: Text.AlignRight
                text: root.card.translation
                textFormat: Text.PlainText
                font.pixelSize: TextStyle.subheadline
                font.weight: Font.DemiBold
                color: root.colors.goldInk
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(TextStyle.subheadline * 0.7)
                elide: Text.ElideRight
            }
        }
        T.AbstractButton {
            id: example
            objectName: "road.strip.example"
            visible: root.card.example !== ""
            width: parent.width
            implicitHeight: example.implicitContentHeight
            Accessible.name: root.card.example
            onClicked: root.exampleTapped()
            contentItem: Row {
                spacing: 6
                SymbolImage { name: "speaker.wave.2"; size: TextStyle.caption; color: "white" }
                Column {
                    width: root.width - 20 - 6 - 20
                    spacing: 1
                    LearningText {
                        objectName: "road.strip.exampleText"
                        width: parent.width
                        content: root.card.example
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: TextStyle.caption
                        color: Qt.rgba(1, 1, 1, 0.9)
                    }
                    Text {
                        visible: text !== ""
                        width: parent.width
                        text: root.card.exampleTranslation
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: TextStyle.caption2
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }
        }
    }
}
