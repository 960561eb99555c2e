#pragma once
// The gated areas of the application and what each needs before it opens.
#include <array>
#include <optional>
#include <string_view>

#include "core/features/LearnCapability.h"

namespace quendal {

enum class FeatureArea {
    lesson, unit, review, grammar, dialog, listening, reading, placement,
    road, race, games, speak, freeSpeech, spelling, words,
};

inline constexpr std::array<FeatureArea, 15> kAllFeatureAreas{
    FeatureArea::lesson, FeatureArea::unit,      FeatureArea::review,  FeatureArea::grammar,
    FeatureArea::dialog, FeatureArea::listening, FeatureArea::reading, FeatureArea::placement,
    FeatureArea::road,   FeatureArea::race,      FeatureArea::games,   FeatureArea::speak,
    FeatureArea::freeSpeech, FeatureArea::spelling, FeatureArea::words};

// The case name ("lesson" … "freeSpeech" … "words").
std::string_view rawValue(FeatureArea area);
// Only the fifteen exact texts.
std::optional<FeatureArea> featureAreaFromRaw(std::string_view raw);

// The constant set of capabilities the area requires.
const LearnCapabilities &requirements(FeatureArea area);
// The area's requirements that are not among the available ones; empty when the area may open.
LearnCapabilities missingCapabilities(FeatureArea area, const LearnCapabilities &available);

} // namespace quendal
