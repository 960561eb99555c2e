#pragma once
// What a learning feature may need on the device.
#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace quendal {

enum class LearnCapability { content, voices, pronunciationCheck, speechRecognition };

inline constexpr std::array<LearnCapability, 4> kAllLearnCapabilities{
    LearnCapability::content, LearnCapability::voices, LearnCapability::pronunciationCheck,
    LearnCapability::speechRecognition};

using LearnCapabilities = std::set<LearnCapability>;

// The case name: "content", "voices", "pronunciationCheck", "speechRecognition".
std::string_view rawValue(LearnCapability capability);
// Only the four exact texts.
std::optional<LearnCapability> learnCapabilityFromRaw(std::string_view raw);

} // namespace quendal
