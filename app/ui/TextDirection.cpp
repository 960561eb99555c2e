#include "app/ui/TextDirection.h"

namespace quendal {

namespace {

bool rightToLeftLetter(QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; }

} // namespace

QString TextDirection::directed(const QString &text, bool rightToLeft)
{
    const QChar mark = rightToLeft ? QChar(0x200F) : QChar(0x200E);
    QString out;
    out.reserve(text.size() + 4);
    bool paragraphStart = true;
    QChar previous;
    for (const QChar c : text) {
        // The punctuation of a left-to-right sentence belongs to it even right after a Persian
        // word ("After ه: خسته‌اید."): unmarked it would join the word's run and be drawn on its
        // far side. Persian punctuation inside a quoted phrase is not ASCII and stays with it.
        if (!rightToLeft && c.unicode() < 0x80 && c.isPunct() && rightToLeftLetter(previous))
            out.append(QChar(0x200E));
        // A line feed or a paragraph separator starts a paragraph of its own direction; a line
        // separator does not.
        const bool breaks = c == u'\n' || c == QChar::ParagraphSeparator;
        if (paragraphStart && !breaks && c != mark)
            out.append(mark);
        out.append(c);
        paragraphStart = breaks;
        previous = c;
    }
    return out;
}

} // namespace quendal
