/*
 * Builds a word's reference ribbon in one of two ways. From audio, the thickness gives the frames,
 * a single model run serves both the colours and the alignment, and silence is trimmed last, with
 * the labels shifted to match. Without audio, the expected phones are drawn one after another at
 * fixed lengths. Neither way keeps state between calls.
 */
#include "app/speech/RibbonTemplates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/speech/RibbonColours.h"
#include "core/visuals/SoundVisuals.h"
#include "core/visuals/VoiceRibbon.h"

namespace quendal::RibbonTemplates {

namespace {

// Labels of the aligned sounds: each sound runs from its first frame to the next sound's, the
// last one for at most 0.25 s; a sound without a GOP gets no label but still ends the one before.
std::vector<RibbonLabel> alignedLabels(const std::vector<PhonemeScoring::PhoneScore> &scores, std::size_t frameCount,
                                       std::string_view language)
{
    // The spans are worked out in seconds, so frame numbers become times here and are turned back
    // into frames below.
    std::vector<double> starts;
    starts.reserve(scores.size());
    for (const auto &s : scores)
        starts.push_back(s.startFrame * PronunciationAssessor::kFrameSeconds);
    const auto spans = SoundVisuals::spans(starts, double(frameCount) * PronunciationAssessor::kFrameSeconds, kLastLabelSeconds);
    std::vector<RibbonLabel> labels;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (!scores[i].gop)
            continue;
        // A small epsilon keeps 0.06 / 0.02 from truncating to 2.
        const auto toFrame = [](double seconds) { return int(seconds / PronunciationAssessor::kFrameSeconds + 1e-9); };
        labels.push_back({SoundVisuals::letters(scores[i].phoneClass, language), scores[i].phoneClass, toFrame(spans[i].lower),
                          toFrame(spans[i].upper)});
    }
    return labels;
}

} // namespace

std::optional<RibbonTemplate> schematic(const std::vector<std::string> &phones, const std::string &key,
                                        std::string_view language)
{
    if (phones.empty())
        return std::nullopt;
    RibbonTemplate out{key, {}, {}, 0};
    for (const auto &phoneClass : phones) {
        const int start = int(out.frames.size());
        if (isVowel(SoundVisuals::visual(phoneClass).shape)) {
            // Running k from 1 to 8 over ninths of a half turn leaves out the zeros of the sine:
            // the bump starts and ends near 0.49 and peaks near 0.94 at k = 4 and 5.
            for (int k = 1; k <= kSchematicVowelFrames; ++k)
                out.frames.push_back({0.25 + 0.7 * std::sin(k * std::numbers::pi / 9.0), phoneClass});
        } else {
            for (int k = 0; k < kSchematicOtherFrames; ++k)
                out.frames.push_back({kSchematicOtherThickness, phoneClass});
        }
        // The end is the frame count so far, so labels join without a gap: a vowel and then
        // another kind of sound give [0, 8) and [8, 12).
        out.labels.push_back({SoundVisuals::letters(phoneClass, language), phoneClass, start, int(out.frames.size())});
    }
    return out;
}

std::optional<RibbonTemplate> fromSamples(const std::vector<float> &samples, const std::vector<std::string> &phones,
                                          const std::string &key, const std::optional<PronunciationAssessor> &assessor)
{
    const std::vector<double> thickness = VoiceRibbon::thickness(samples);
    if (thickness.empty())
        return std::nullopt;

    RibbonColours::Classes classes;
    std::vector<RibbonLabel> labels;
    std::vector<PronunciationAssessor::PhoneResult> sounds;
    if (assessor) {
        std::optional<PhonemeScoring::Logits> logProbs;
        try {
            logProbs = assessor->logProbs(samples);
        } catch (const std::exception &) {
            // The ribbon is made from the thickness alone.
        }
        if (logProbs) {
            // This also guards the scoring below, which reads the same output through the same
            // class map and is skipped when they do not fit.
            if (auto heard = RibbonColours::frameClasses(*logProbs, assessor->classMap(), thickness)) {
                classes = std::move(*heard);
                if (!phones.empty()) {
                    const auto scores = PhonemeScoring::score(*logProbs, phones, assessor->classMap());
                    labels = alignedLabels(scores, thickness.size(), assessor->classMap().language);
                    // Scores without a GOP are included, so there can be more sounds than labels
                    // and the two lists must not be matched by index.
                    for (const auto &score : scores)
                        sounds.push_back(PronunciationAssessor::result(score, assessor->thresholds()));
                }
            }
        }
    }

    // Trimming waits until now because classes and labels both count frames of the whole audio.
    auto trimmed = VoiceRibbon::trimmed(VoiceRibbon::frames(thickness, classes), VoiceRibbon::kPadding, VoiceRibbon::kThreshold);
    for (auto &label : labels) {
        // With 10 frames cut off, [12, 20) becomes [2, 10). A sound that began in the cut part
        // starts at 0, and one lying wholly inside it shrinks to [0, 0).
        label.frame = std::max(label.frame - trimmed.offset, 0);
        label.endFrame = std::max(label.endFrame - trimmed.offset, 0);
    }
    return RibbonTemplate{key, std::move(trimmed.frames), std::move(labels), trimmed.offset, std::move(sounds)};
}

} // namespace quendal::RibbonTemplates
