#pragma once
// Judges takes the way the app does: the core's phoneme scoring with the thresholds of the
// learning language over a model's log-probabilities, so that evaluation scripts need not
// reimplement it.
#include <istream>
#include <ostream>
#include <string>

namespace quendal::tools {

// `vocabularyJson` is the model's "phoneme_vocab.json", read for the learning language
// `language` as the app reads it. `takes` is a JSON array of
// {"phones": [class, …], "logProbs": [[float, …] per frame]}; writes a JSON array with, per
// take, one {"phone", "verdict", "gop", "competitor", "competitorScore"} per expected phone
// (null where the scoring gives none). Throws std::runtime_error on malformed input.
void writeTakeScores(const std::string &vocabularyJson, std::istream &takes, std::ostream &out,
                     const std::string &language = "de");

} // namespace quendal::tools
