import QtQuick
import Quendal

// A word of the learning language as every lesson screen shows it: its article in the article's
// colour (or "?" while the learner still has to choose it), the spelling, and under it the
// transliteration when the vocabulary has one.
//
//   ArticleWord { vocabulary: app.vocabulary; word: "Tisch"; font.pixelSize: TextStyle.title; hideArticle: true }
Column {
    id: root

    required property QtObject vocabulary
    required property string word
    property bool hideArticle: false
    // The first line's font; its weight is always heavy.
    property font font: Qt.font({ pixelSize: TextStyle.title2 })
    property ThemePalette colors: Theme.colors
    readonly property ArticleWordModel model: label

    spacing: 2

    ArticleWordModel {
        id: label
        vocabulary: root.vocabulary
        word: root.word
        hideArticle: root.hideArticle
    }

    Row {
        spacing: 6

        Text {
            objectName: "articleWord.article"
            visible: label.articleText !== ""
            text: label.articleText
            font.family: root.font.family
            font.pixelSize: root.font.pixelSize
            font.weight: Font.ExtraBold
            color: root.hideArticle || label.article === "" ? root.colors.inkTertiary : root.colors.articleColor(label.article)
        }
        Text {
            objectName: "articleWord.word"
            text: label.displayWord
            font.family: root.font.family
            font.pixelSize: root.font.pixelSize
            font.weight: Font.ExtraBold
            color: root.colors.ink
        }
    }

    Text {
        objectName: "articleWord.transliteration"
        visible: label.transliteration !== ""
        text: label.transliteration
        font.pixelSize: TextStyle.subheadline
        font.weight: Font.DemiBold
        color: root.colors.inkSecondary
    }
}
