import QtQuick
import Quendal

// A text in the learning language (a word's example, a card's sentence, a dialog line): it is
// read in the language's direction whatever its first word, and starts where the language is
// read from, the right for Persian. Set `content`, not `text`; set rightToLeft from the screen's
// model where it knows better than the setting (a race's card, a lesson's content).
//
//   LearningText { width: parent.width; wrapMode: Text.WordWrap; content: detail.example }
LanguageText {
    rightToLeft: LearningScript.rightToLeft
}
