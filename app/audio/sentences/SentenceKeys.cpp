/*
 * Derives from text alone which voice speaks a sentence and under which key its clip is stored.
 * The voice comes from the hash of the unchanged text, the key from the voice and the text with
 * its blanks evened out, so a doubled blank can change the voice but not the key for a given
 * voice. exampleSentenceClip() joins both with the level.
 */
#include "app/audio/sentences/SentenceKeys.h"

#include <QCryptographicHash>
#include <QStringList>

#include "app/package/FileDigest.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

namespace {

constexpr qsizetype kKeyLength = 20;

QByteArray sha256(const QString &text) { return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256); }

// QChar::isSpace is the Unicode White_Space property (line breaks included).
QString collapsedWhitespace(const QString &text)
{
    QStringList pieces;
    qsizetype start = -1;
    // The loop runs one step past the end, and that step counts as a space so that the last word
    // is closed too. " Der  Hund" yields "Der" and "Hund", joined as "Der Hund".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            pieces.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return pieces.join(QLatin1Char(' '));
}

} // namespace

QString sentenceVoice(const QString &text)
{
    // The byte is read as unsigned; as a signed char, an odd value above 127 would give a
    // remainder of -1 and miss the comparison with 1.
    const auto first = static_cast<unsigned char>(sha256(text).at(0));
    return QString::fromLatin1(first % 2 == 1 ? SentenceVoice::vulmo : SentenceVoice::nerba);
}

QString sentenceClipKey(const QString &voice, const QString &text)
{
    const QString hex = FileDigest::sha256Hex(sha256(voice + QLatin1Char('\n') + collapsedWhitespace(text)));
    return hex.left(kKeyLength);
}

CEFRLevel levelForRank(int rank)
{
    if (rank <= 1000)
        return CEFRLevel::a1;
    if (rank <= 3000)
        return CEFRLevel::a2;
    if (rank <= 8000)
        return CEFRLevel::b1;
    if (rank <= 20000)
        return CEFRLevel::b2;
    return CEFRLevel::c1;
}

std::optional<SentenceClipRef> exampleSentenceClip(const QString &word, const VocabEntry &entry)
{
    if (!entry.example)
        return std::nullopt;
    const CEFRLevel level = entry.level.value_or(levelForRank(entry.rank));
    const QString sentence = QString::fromStdString(*entry.example);
    const std::string_view name = rawValue(level);
    // A string_view need not end in a zero byte, so the length is passed along.
    return SentenceClipRef{sentenceClipKey(sentenceVoice(word), sentence),
                           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))};
}

} // namespace quendal
