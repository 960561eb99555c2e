#include "app/ui/TextDirection.h"

namespace quendal {

QString TextDirection::directed(const QString &text, bool rightToLeft)
{
    const QChar mark = rightToLeft ? QChar(0x200F) : QChar(0x200E);
    QString out;
    out.reserve(text.size() + 4);
    bool paragraphStart = true;
    for (const QChar c : text) {
        // A line feed or a paragraph separator starts a paragraph of its own direction; a line
        // separator does not.
        const bool breaks = c == u'\n' || c == QChar::ParagraphSeparator;
        if (paragraphStart && !breaks && c != mark)
            out.append(mark);
        out.append(c);
        paragraphStart = breaks;
    }
    return out;
}

} // namespace quendal
