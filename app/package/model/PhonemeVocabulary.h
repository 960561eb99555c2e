#pragma once
// The model's vocabulary file, "phoneme_vocab.json": an object mapping each token to its
// output column.
#include <QString>

#include "core/scoring/ClassMap.h"

namespace quendal::PhonemeVocabulary {

inline constexpr char kFileName[] = "phoneme_vocab.json";

// Reads and decodes the vocabulary in `folder`. Throws std::runtime_error (a missing or
// unreadable file) or json::DecodeError (not a map of text to integer), naming the file.
PhonemeScoring::Vocabulary read(const QString &folder);
// Decodes a vocabulary document; throws json::DecodeError naming `source`.
PhonemeScoring::Vocabulary decode(const QByteArray &bytes, const char *source = kFileName);

} // namespace quendal::PhonemeVocabulary
