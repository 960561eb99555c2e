#pragma once
// A model update waiting to be prepared. A download that replaces the model or its vocabulary
// lands file by file beside a prepared model made from the old pair; until the new pair is
// prepared, the mark keeps the vocabulary that belongs to the prepared model, so a load (also
// at the next start, or after the process ended midway) never pairs a model with another
// version's vocabulary. The mark names the prepared model by its digest: once a new one is
// moved into place the mark no longer applies.
#include <QString>

#include "app/package/PackageFolder.h"
#include "core/scoring/ClassMap.h"

namespace quendal::PreparedModelMark {

inline constexpr char kFileName[] = "PhonemeRecognizer.pending.json";

// The downloaded model package or its vocabulary.
bool isModelFile(const QString &path);

// Marks the prepared model before its files are replaced: nothing without a prepared model or
// a readable vocabulary, and a mark that still applies is kept (it holds the older vocabulary)
// without its given-up note: new files deserve a new try.
void write(const PackageFolder &folder);
// A mark applies: the prepared model is older than the model files and must be prepared again.
bool pending(const PackageFolder &folder);
// The preparation of the marked files ran past its deadline: a mark that applies notes it, so
// that the files are not prepared again at every start (each try holds the package check for
// as long again). Nothing without a mark that applies.
void giveUp(const PackageFolder &folder);
bool givenUp(const PackageFolder &folder);
void remove(const PackageFolder &folder);

// The vocabulary that belongs to the prepared model: the mark's while it applies, otherwise
// "phoneme_vocab.json". Throws as PhonemeVocabulary::read does.
PhonemeScoring::Vocabulary vocabularyOfPreparedModel(const PackageFolder &folder);

} // namespace quendal::PreparedModelMark
