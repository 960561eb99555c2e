#pragma once
// How a word's reference ribbon is made: from audio (thickness, colours from the phoneme model,
// labels from aligning the expected phones) or, without audio, as a schematic drawn from the
// expected phones alone. Pure apart from the model run; the audio variant belongs on the model
// worker.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/speech/PronunciationAssessor.h"
#include "app/speech/RibbonTemplate.h"

namespace quendal::RibbonTemplates {

// The last sound's label ends at most this long after its start.
inline constexpr double kLastLabelSeconds = 0.25;
// Schematic frames: a vowel is this many frames of a rising and falling bump, any other sound
// this many frames of one thickness.
inline constexpr int kSchematicVowelFrames = 8;
inline constexpr int kSchematicOtherFrames = 4;
inline constexpr double kSchematicOtherThickness = 0.25 + 0.7 * 0.35;

// The schematic of the phones, fully coloured, one label per sound (in the letters of the
// learning language `language`); none without phones.
std::optional<RibbonTemplate> schematic(const std::vector<std::string> &phones, const std::string &key,
                                        std::string_view language);

// The ribbon of 16 kHz samples, trimmed of silence. With an assessor its frames are coloured
// and, given phones, each aligned sound with a GOP gets a label and every sound its verdict on
// the audio (RibbonTemplate::sounds); a failed model run (or a class
// map that does not fit its output) leaves the thickness alone. None for fewer than 320 samples.
std::optional<RibbonTemplate> fromSamples(const std::vector<float> &samples, const std::vector<std::string> &phones,
                                          const std::string &key, const std::optional<PronunciationAssessor> &assessor);

} // namespace quendal::RibbonTemplates
