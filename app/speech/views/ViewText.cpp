/*
 * Looks up speech texts by their English keys and fills placeholders in one pass from left to
 * right.
 */
#include "app/speech/views/ViewText.h"

#include <QCoreApplication>

namespace quendal::viewtext {

QString localized(const char *key) { return QCoreApplication::translate("Speech", key); }

// The temporary UTF-8 buffer lives until the end of the full expression, so the pointer stays
// valid during the lookup.
QString localized(const QString &key) { return localized(key.toUtf8().constData()); }

QString filled(const QString &text, const QStringList &arguments)
{
    static const QString placeholder = QStringLiteral("%@");
    QString out;
    qsizetype from = 0;
    for (const QString &argument : arguments) {
        const qsizetype at = text.indexOf(placeholder, from);
        // No placeholder is left, so the remaining arguments are dropped.
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += argument; // never scanned again, so an argument holding "%@" stays as it is
        from = at + placeholder.size();
    }
    // Adds what follows the last filled placeholder: "%@ of %@" with the single argument "3" gives
    // "3 of %@".
    out += QStringView(text).mid(from);
    return out;
}

} // namespace quendal::viewtext
