import QtQuick
import Quendal

// A text in a language the screen knows (a translation into the learner's language, a line of
// the learning language): set `content`, not `text`. It is read in that language's direction
// whatever its first word is, so an English line that opens with a Persian word keeps running
// from the left, and it starts at the language's side.
//
//   LanguageText { width: parent.width; rightToLeft: exercise.translationsRightToLeft; content: exercise.sentenceTranslation }
Text {
    property string content
    property bool rightToLeft: false

    text: TextDirection.mark(content, rightToLeft)
    horizontalAlignment: rightToLeft ? Text.AlignRight : Text.AlignLeft
    // A mirrored row around it would flip the alignment back: the side is already the reading one.
    LayoutMirroring.enabled: false
}
