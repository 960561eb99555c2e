#pragma once
// A text read in its language's direction rather than its first letter's: Qt lays out each
// paragraph in the direction of its first strong character, so an English line that opens with a
// Persian word would run from the right ("(I am) من هستم"), and a Persian one that opens with a
// Latin name from the left. A direction mark before every paragraph sets its base; the mark is
// invisible and takes no room. Content never holds marks: they are added where the text is shown.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class TextDirection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `text` with a left-to-right mark (U+200E) or, for a right-to-left language, a right-to-left
    // mark (U+200F) at the start of each of its paragraphs; empty paragraphs stay empty. In a
    // left-to-right text, ASCII punctuation right after a right-to-left letter gets a
    // left-to-right mark too, so it stays with the sentence around the word.
    static QString directed(const QString &text, bool rightToLeft);

    // QML's: the same.
    Q_INVOKABLE QString mark(const QString &text, bool rightToLeft) const { return directed(text, rightToLeft); }
};

} // namespace quendal
