/*
 * Maps a capability to its exact text, and a text back by way of the list of all capabilities; a
 * value outside the four cases reads as "content".
 */
#include "core/features/LearnCapability.h"
#include "core/json/RawValue.h"

namespace quendal {

std::string_view rawValue(LearnCapability capability)
{
    switch (capability) {
    case LearnCapability::content: return "content";
    case LearnCapability::voices: return "voices";
    case LearnCapability::pronunciationCheck: return "pronunciationCheck";
    case LearnCapability::speechRecognition: return "speechRecognition";
    }
    return "content";
}

std::optional<LearnCapability> learnCapabilityFromRaw(std::string_view raw)
{
    return caseFromRaw(kAllLearnCapabilities, raw);
}

} // namespace quendal
