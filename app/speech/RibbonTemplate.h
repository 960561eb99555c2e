#pragma once
// The reference ribbon of a word as the voice ribbon view draws it: frames trimmed of silence
// and one label per sound, both counted in the template's own frames.
#include <algorithm>
#include <string>
#include <vector>

#include "app/speech/PronunciationAssessor.h"
#include "core/visuals/RibbonFrame.h"

namespace quendal {

// One sound of a template: its letters, its class and its frames [frame, endFrame).
struct RibbonLabel {
    std::string text;
    std::string phoneClass;
    int frame = 0;
    int endFrame = 0;

    bool operator==(const RibbonLabel &) const = default;
};

struct RibbonTemplate {
    // The word's key (lower case, trimmed).
    std::string word;
    std::vector<RibbonFrame> frames;
    std::vector<RibbonLabel> labels;
    // Frames of the audio cut off at the front by the trim; 0 for a schematic.
    int offsetFrames = 0;
    // The model's verdict on each expected sound of the audio itself, in order: how well the
    // reference says them. Empty for a schematic and when the model did not judge the audio.
    std::vector<PronunciationAssessor::PhoneResult> sounds;

    // Some frame carries a phone class.
    bool hasColour() const
    {
        return std::any_of(frames.begin(), frames.end(), [](const RibbonFrame &f) { return f.phoneClass.has_value(); });
    }

    bool operator==(const RibbonTemplate &) const = default;
};

} // namespace quendal
