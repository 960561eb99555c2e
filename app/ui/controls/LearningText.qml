import QtQuick
import Quendal

// A text in the learning language (a word's example, a card's sentence, a dialog line): it starts
// where the language is read from, the right for Persian. Set rightToLeft from the screen's model
// where it knows better than the setting (a race's card, a lesson's content).
//
//   LearningText { width: parent.width; wrapMode: Text.WordWrap; text: detail.example }
Text {
    property bool rightToLeft: LearningScript.rightToLeft

    horizontalAlignment: rightToLeft ? Text.AlignRight : Text.AlignLeft
    // A mirrored row around it would flip the alignment back: the side is already the reading one.
    LayoutMirroring.enabled: false
}
