/*
 * Filters the text one whole code point at a time, and only those kept count toward the limit: a
 * tab followed by "abcd" with a limit of 3 gives "abc".
 */
#include "server/SafeText.h"

#include <QChar>
#include <QList>

namespace quendal::server {

QString safeText(const QString &text, int maxCodePoints)
{
    QString out;
    int count = 0;
    for (const char32_t c : text.toUcs4()) {
        if (count >= maxCodePoints)
            break;
        const QChar::Category category = QChar::category(c);
        const bool joiner = c == 0x200D; // keeps emoji sequences whole
        if (!joiner && (category == QChar::Other_Control || category == QChar::Other_Format
                        || category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned
                        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph))
            continue;
        out.append(QString::fromUcs4(&c, 1));
        ++count;
    }
    // Trimmed after the cut, so outer spaces use up the limit too: "ab cd" cut to 3 gives "ab".
    return out.trimmed();
}

} // namespace quendal::server
