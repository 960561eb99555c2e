/*
 * Derives the voice, key and level under which a sentence clip is stored, from nothing but the
 * text and the vocabulary entry. Because the results depend on no state, the same input gives the
 * same clip in each build; changing any step here changes the keys.
 */
#include "SentenceKeys.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include "app/package/FileDigest.h"

namespace quendal::tools::SentenceKeys {
namespace {

QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

QByteArray utf8(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

std::string voiceFor(std::string_view text)
{
    const QByteArray digest = sha256(utf8(text));
    return (static_cast<unsigned char>(digest.at(0)) & 1U) != 0 ? kVulmo : kNerba;
}

std::string clipKey(std::string_view voice, std::string_view text)
{
    // QChar::isSpace covers every character with the Unicode White_Space property; all of them
    // lie in the Basic Multilingual Plane.
    QStringList pieces;
    // Collects characters until white space ends a piece. Empty pieces are never stored, so "
    // Guten\n Tag " becomes "Guten Tag".
    QString piece;
    for (const QChar ch : QString::fromUtf8(utf8(text))) {
        if (!ch.isSpace()) {
            piece += ch;
        } else if (!piece.isEmpty()) {
            pieces << piece;
            piece.clear();
        }
    }
    // A text that does not end in white space still has its last piece pending.
    if (!piece.isEmpty())
        pieces << piece;
    const QString joined = QString::fromUtf8(utf8(voice)) + QLatin1Char('\n') + pieces.join(QLatin1Char(' '));
    return FileDigest::sha256Hex(sha256(joined.toUtf8())).left(20).toStdString();
}

std::string levelOf(const VocabEntry &entry)
{
    if (entry.level)
        return std::string(rawValue(*entry.level));
    // The bounds are inclusive: rank 1000 is A1, rank 1001 is A2.
    if (entry.rank <= 1000)
        return "A1";
    if (entry.rank <= 3000)
        return "A2";
    if (entry.rank <= 8000)
        return "B1";
    if (entry.rank <= 20000)
        return "B2";
    return "C1";
}

std::optional<ExampleClip> exampleClip(std::string_view word, const VocabEntry &entry)
{
    if (!entry.example)
        return std::nullopt;
    std::string voice = voiceFor(word);
    // The word picks the voice, while the key hashes the example text. Braced initialisers run
    // left to right, so clipKey reads `voice` before it is moved away.
    return ExampleClip{clipKey(voice, *entry.example), levelOf(entry), std::move(voice)};
}

} // namespace quendal::tools::SentenceKeys
