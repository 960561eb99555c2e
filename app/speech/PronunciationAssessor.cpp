/*
 * Judges how each expected sound was spoken in a take. logProbs() fits the samples to the model's
 * length limits, runs the model and checks the table it returns. Both assess() overloads pass that
 * table with a list of phone classes to the core scoring and convert the scores through result().
 * The text overload takes its classes from the lexicon and then divides the flat score list among
 * the words again.
 */
#include "app/speech/PronunciationAssessor.h"

#include <algorithm>


namespace quendal {

using PhonemeScoring::Verdict;

// A null lexicon is replaced by an empty one, so it can be dereferenced without a check. A null
// model is accepted here and reported by logProbs().
PronunciationAssessor::PronunciationAssessor(std::shared_ptr<const PhonemeModel> model, PhonemeScoring::ClassMap classMap,
                                             std::shared_ptr<const Lexicon> lexicon)
    : m_model(std::move(model)), m_classMap(std::make_shared<const PhonemeScoring::ClassMap>(std::move(classMap))),
      m_lexicon(lexicon ? std::move(lexicon) : std::make_shared<const Lexicon>())
{
}

// --- Results

PronunciationAssessor::PhoneResult PronunciationAssessor::result(const PhonemeScoring::PhoneScore &score,
                                                                const PhonemeScoring::Thresholds &thresholds)
{
    PhoneResult out;
    out.phoneClass = score.phoneClass;
    out.gop = score.gop;
    out.competitor = score.competitor;
    out.verdict = PhonemeScoring::verdict(score, thresholds);
    // The core's end frame is one past the sound's last frame; an unscored sound has 0 and 0.
    const int lastFrame = std::max(score.startFrame, score.endFrame - 1);
    // Frames 10 to 15, end exclusive, have 14 as their last frame and give 0.20 to 0.28 s. A sound
    // of one frame starts and ends at the same time.
    out.start = static_cast<double>(score.startFrame) * kFrameSeconds;
    out.end = static_cast<double>(lastFrame) * kFrameSeconds;
    out.checkable = true;
    return out;
}

std::string PronunciationAssessor::summary(const std::vector<PhoneResult> &phones)
{
    std::string text;
    for (const auto &p : phones) {
        if (p.verdict == Verdict::fine)
            continue;
        if (!text.empty())
            text += ' ';
        text += p.phoneClass;
        // A flagged sound without a competitor is written as its class and a bare "!".
        if (p.verdict == Verdict::flagged)
            text += "!" + p.competitor.value_or("");
        else
            text += '?';
    }
    return text;
}

// --- Model runs

PhonemeScoring::Logits PronunciationAssessor::logProbs(const std::vector<float> &samples) const
{
    // A take of 320000 samples is cut to the first 240000; one of 8000 gets 1600 zeros at its end.
    std::vector<float> input(samples.begin(), samples.begin() + std::ptrdiff_t(std::min(samples.size(), kMaxSamples)));
    if (input.size() < kMinSamples)
        input.resize(kMinSamples, 0.0f);
    if (!m_model)
        throw FeatureUnsupported("no phoneme model loaded");
    PhonemeScoring::Logits out = m_model->run(input);
    // An empty table has no first row to compare widths with and is returned as it is.
    if (!out.empty()) {
        const std::size_t columns = out.front().size();
        for (const auto &row : out)
            if (row.size() != columns)
                throw FeatureUnsupported("model output rows differ in width (" + std::to_string(columns) + " and " +
                                         std::to_string(row.size()) + ")");
    }
    return out;
}

PronunciationAssessor::Assessment PronunciationAssessor::assess(const std::vector<float> &samples,
                                                               const std::string &text) const
{
    const std::vector<Lexicon::SentenceEntry> tokens = m_lexicon->phonesInSentence(text);
    Assessment out;
    out.logProbs = logProbs(samples);

    // Unknown tokens add nothing: the known words are aligned back to back.
    std::vector<std::string> expected;
    for (const auto &token : tokens)
        if (token.phones)
            expected.insert(expected.end(), token.phones->begin(), token.phones->end());
    const std::vector<PhonemeScoring::PhoneScore> scores = PhonemeScoring::score(out.logProbs, expected, *m_classMap);

    // Index of the current token's first score. With tokens of three phones, unknown, and two
    // phones, there are five scores and the cursor goes 0, 3, 3, 5. This relies on one score per
    // expected phone, in order.
    std::size_t cursor = 0;
    out.words.reserve(tokens.size());
    for (const auto &token : tokens) {
        WordResult word;
        word.word = token.token;
        // An unknown token takes no scores and does not move the cursor, but still gets its entry,
        // so words and tokens stay in step.
        if (token.phones) {
            std::vector<PhoneResult> phones;
            phones.reserve(token.phones->size());
            for (std::size_t k = 0; k < token.phones->size(); ++k)
                phones.push_back(result(scores[cursor + k], thresholds()));
            cursor += token.phones->size();
            word.phones = std::move(phones);
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

std::vector<PronunciationAssessor::PhoneResult> PronunciationAssessor::assess(const std::vector<float> &samples,
                                                                            const std::vector<std::string> &phones) const
{
    const PhonemeScoring::Logits frames = logProbs(samples);
    std::vector<PhoneResult> out;
    out.reserve(phones.size());
    for (const auto &score : PhonemeScoring::score(frames, phones, *m_classMap))
        out.push_back(result(score, thresholds()));
    return out;
}

} // namespace quendal
