#pragma once
// The gated areas of the application and what each needs before it opens.
#include <array>
#include <optional>
#include <string_view>

#include "core/features/LearnCapability.h"
#include "core/json/RecordFields.h"

namespace quendal {

enum class FeatureArea {
    lesson, unit, review, grammar, dialog, listening, reading, placement,
    road, race, games, speak, freeSpeech, spelling, words,
};

// The case name ("lesson" … "freeSpeech" … "words"); only the fifteen exact texts read back.
template <>
inline constexpr EnumNames<FeatureArea, 15> enumNames<FeatureArea>{
    "feature area",
    {{{FeatureArea::lesson, "lesson"},
      {FeatureArea::unit, "unit"},
      {FeatureArea::review, "review"},
      {FeatureArea::grammar, "grammar"},
      {FeatureArea::dialog, "dialog"},
      {FeatureArea::listening, "listening"},
      {FeatureArea::reading, "reading"},
      {FeatureArea::placement, "placement"},
      {FeatureArea::road, "road"},
      {FeatureArea::race, "race"},
      {FeatureArea::games, "games"},
      {FeatureArea::speak, "speak"},
      {FeatureArea::freeSpeech, "freeSpeech"},
      {FeatureArea::spelling, "spelling"},
      {FeatureArea::words, "words"}}}};

inline constexpr std::array<FeatureArea, 15> kAllFeatureAreas = enumCases<FeatureArea>();

inline std::string_view rawValue(FeatureArea area) { return enumText(area); }
inline std::optional<FeatureArea> featureAreaFromRaw(std::string_view raw) { return enumFromRaw<FeatureArea>(raw); }

// The constant set of capabilities the area requires.
const LearnCapabilities &requirements(FeatureArea area);
// The area's requirements that are not among the available ones; empty when the area may open.
LearnCapabilities missingCapabilities(FeatureArea area, const LearnCapabilities &available);

} // namespace quendal
