#pragma once
// Where a character of a text stands when Qt lays it out as a Text item does, each paragraph in
// the direction of its first strong character: mixed-direction lines can be checked for the
// order their words are drawn in.
#include <QFont>
#include <QString>
#include <QTextLayout>

namespace quendal::testing {

// The x of the cursor before `position` on the text's first line, laid out on one long line.
inline qreal cursorX(const QString &text, int position, const QFont &font = {})
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return line.cursorToX(position);
}

// Whether `first` (a piece of `text`) is drawn left of `second`: one character into each, away
// from the edges where runs of two directions meet.
inline bool drawnLeftOf(const QString &text, const QString &first, const QString &second, const QFont &font = {})
{
    const int a = text.indexOf(first);
    const int b = text.indexOf(second);
    return a >= 0 && b >= 0 && cursorX(text, a + 1, font) < cursorX(text, b + 1, font);
}

} // namespace quendal::testing
