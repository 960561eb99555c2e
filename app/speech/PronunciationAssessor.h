#pragma once
// The pronunciation check of one take: runs the phoneme model over 16 kHz mono samples, aligns
// the expected phone classes (from the lexicon, or given) through the core's phoneme scoring and
// gives a verdict and times per sound and per word.
//
// A value: the shared model and immutable copies of class map and lexicon, built on demand from
// the loaded package (all three present) and cheap to copy. The model runs block the calling
// thread for the model's prediction: call them on the model worker (ModelWorker.h), never on the
// user-interface thread. Nothing is logged or cached here.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/verdicts/PhoneResult.h"
#include "app/package/model/PhonemeModel.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"
#include "core/scoring/PhonemeScoring.h"
#include "core/scoring/Verdict.h"

namespace quendal {

struct PronunciationAssessor {
    // The model is given at least this much audio (0.6 s; shorter takes are padded with zeros)
    // and at most this much (15 s; the rest of a longer take is dropped).
    static constexpr std::size_t kMinSamples = 9600;
    static constexpr std::size_t kMaxSamples = 240000;
    // One model frame.
    static constexpr double kFrameSeconds = 0.02;

    // The verdict types, under the assessor's name for the code that runs it.
    using PhoneResult = quendal::PhoneResult;
    using WordResult = quendal::WordResult;

    // The word results of a text, one per token in order, and the model output they were
    // scored on (so callers can score further phone lists without running the model again).
    struct Assessment {
        std::vector<WordResult> words;
        PhonemeScoring::Logits logProbs;
    };

    PronunciationAssessor(std::shared_ptr<const PhonemeModel> model, PhonemeScoring::ClassMap classMap,
                          std::shared_ptr<const Lexicon> lexicon);

    const std::shared_ptr<const PhonemeModel> &model() const { return m_model; }
    const PhonemeScoring::ClassMap &classMap() const { return *m_classMap; }
    const Lexicon &lexicon() const { return *m_lexicon; }

    // The model's log-probabilities for the take, cut to 15 s and padded to 0.6 s: T frames of
    // C values. Throws the model's errors unchanged, and FeatureUnsupported when the output is
    // no table of T rows of C values.
    PhonemeScoring::Logits logProbs(const std::vector<float> &samples) const;
    // The text's tokens (split at white space) with their phones aligned on this take. The
    // model runs for every call, also when no token is known. Throws as logProbs does.
    Assessment assess(const std::vector<float> &samples, const std::string &text) const;
    // One result per given phone class, in order; no lexicon is consulted. Throws as logProbs.
    std::vector<PhoneResult> assess(const std::vector<float> &samples, const std::vector<std::string> &phones) const;

    // The sounds that are not fine, for log lines: a flagged one as class "!" competitor, an
    // uncertain one as class "?", joined by blanks ("ʁ!x ə?"); empty when all are fine.
    static std::string summary(const std::vector<PhoneResult> &phones);
    // The verdict rules of the class map's learning language.
    PhonemeScoring::Thresholds thresholds() const { return PhonemeScoring::Thresholds::forLanguage(m_classMap->language); }
    // A core score as a result: the given thresholds, frame indices as seconds, checkable.
    static PhoneResult result(const PhonemeScoring::PhoneScore &score, const PhonemeScoring::Thresholds &thresholds);

private:
    std::shared_ptr<const PhonemeModel> m_model;
    std::shared_ptr<const PhonemeScoring::ClassMap> m_classMap;
    std::shared_ptr<const Lexicon> m_lexicon;
};

} // namespace quendal
