#pragma once
// How a sentence is found in the packs: which of the two voices speaks it and its clip key,
// both from SHA-256, and the clip and level of a vocabulary entry's example sentence. The
// language package is built with the same rules, so they must not drift. Pure; any thread.
#include <optional>

#include <QString>

#include "core/vocabulary/VocabEntry.h"

namespace quendal {

namespace SentenceVoice {
inline constexpr char vulmo[] = "vulmo";
inline constexpr char nerba[] = "nerba";
} // namespace SentenceVoice

// A clip key with the level whose pack holds it.
struct SentenceClipRef {
    QString key;
    QString level;

    bool operator==(const SentenceClipRef &) const = default;
};

// "vulmo" when the first byte of SHA-256 over the text's UTF-8 bytes (unchanged) is odd,
// "nerba" when it is even.
QString sentenceVoice(const QString &text);

// The first 20 lowercase hexadecimal characters of SHA-256 over "<voice>\n<text>", the text's
// whitespace runs made single blanks and its ends trimmed (case and punctuation kept).
QString sentenceClipKey(const QString &voice, const QString &text);

// The level named by a frequency rank: up to 1000 A1, 3000 A2, 8000 B1, 20000 B2, above C1.
CEFRLevel levelForRank(int rank);

// The example sentence of an entry: its key in the voice chosen by the word (not by the
// sentence), and the entry's level or the one its rank gives. Nothing without an example.
std::optional<SentenceClipRef> exampleSentenceClip(const QString &word, const VocabEntry &entry);

} // namespace quendal
