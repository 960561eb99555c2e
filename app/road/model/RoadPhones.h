#pragma once
// The assessor's phone results as the road's rules read them, and back.
#include <optional>
#include <vector>

#include "app/speech/PronunciationAssessor.h"
#include "core/road/TakePhone.h"

namespace quendal {

TakePhone takePhone(const PronunciationAssessor::PhoneResult &phone);
PronunciationAssessor::PhoneResult phoneResult(const TakePhone &phone);
std::vector<TakePhone> takePhones(const std::vector<PronunciationAssessor::PhoneResult> &phones);
std::vector<PronunciationAssessor::PhoneResult> phoneResults(const std::vector<TakePhone> &phones);
// One entry per word: none for a word the lexicon does not know.
std::vector<TakeWord> takeWords(const std::vector<PronunciationAssessor::WordResult> &words);

} // namespace quendal
