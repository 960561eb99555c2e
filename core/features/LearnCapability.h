#pragma once
// What a learning feature may need on the device.
#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "core/json/RecordFields.h"

namespace quendal {

enum class LearnCapability { content, voices, pronunciationCheck, speechRecognition };

// The case name: "content", "voices", "pronunciationCheck", "speechRecognition"; only the four
// exact texts read back.
template <>
inline constexpr EnumNames<LearnCapability, 4> enumNames<LearnCapability>{
    "capability",
    {{{LearnCapability::content, "content"},
      {LearnCapability::voices, "voices"},
      {LearnCapability::pronunciationCheck, "pronunciationCheck"},
      {LearnCapability::speechRecognition, "speechRecognition"}}}};

inline constexpr std::array<LearnCapability, 4> kAllLearnCapabilities = enumCases<LearnCapability>();

using LearnCapabilities = std::set<LearnCapability>;

inline std::string_view rawValue(LearnCapability capability) { return enumText(capability); }
inline std::optional<LearnCapability> learnCapabilityFromRaw(std::string_view raw)
{
    return enumFromRaw<LearnCapability>(raw);
}

} // namespace quendal
