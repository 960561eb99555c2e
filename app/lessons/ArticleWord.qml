pragma ComponentBehavior: Bound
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
    // The widest the first line may be (0: no limit): a longer word shrinks its font to fit, down
    // to 45 % (a B2 compound such as Reiserücktrittsversicherung needs about half). Measured apart
    // from the line, so it never feeds back into its size.
    property real maximumWidth: 0
    property ThemePalette colors: Theme.colors
    readonly property ArticleWordModel model: label

    readonly property real naturalWidth: Math.ceil(metrics.advanceWidth) + 1
    readonly property real fittedPixelSize: maximumWidth > 0 && naturalWidth > maximumWidth
                                            ? Math.max(Math.floor(font.pixelSize * 0.45),
                                                       Math.floor(font.pixelSize * maximumWidth / naturalWidth))
                                            : font.pixelSize

    spacing: 2
    // Persian starts at the right: the word and its transliteration line up there.
    LayoutMirroring.enabled: LearningScript.rightToLeft
    LayoutMirroring.childrenInherit: true

    TextMetrics {
        id: metrics
        font.family: root.font.family
        font.pixelSize: root.font.pixelSize
        font.weight: Font.ExtraBold
        text: label.articleText !== "" ? label.articleText + "  " + label.displayWord : label.displayWord
    }

    ArticleWordModel {
        id: label
        vocabulary: root.vocabulary
        word: root.word
        hideArticle: root.hideArticle
    }

    Row {
        anchors.left: parent.left
        spacing: 6

        Text {
            objectName: "articleWord.article"
            visible: label.articleText !== ""
            text: label.articleText
            font.family: root.font.family
            font.pixelSize: root.fittedPixelSize
            font.weight: Font.ExtraBold
            color: root.hideArticle || label.article === "" ? root.colors.inkTertiary : root.colors.articleColor(label.article)
        }
        Text {
            objectName: "articleWord.word"
            text: label.displayWord
            font.family: root.font.family
            font.pixelSize: root.fittedPixelSize
            font.weight: Font.ExtraBold
            color: root.colors.ink
        }
    }

    Text {
        objectName: "articleWord.transliteration"
        anchors.left: parent.left
        visible: label.transliteration !== ""
        text: label.transliteration
        font.pixelSize: TextStyle.subheadline
        font.weight: Font.DemiBold
        color: root.colors.inkSecondary
    }
}
