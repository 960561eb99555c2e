#include "app/audio/ReferenceRecords.h"

namespace quendal {

ReferencePhoneSpan ReferencePhoneSpan::decode(const json::Node &n)
{
    return {n.required<std::string>("c"), n.required<double>("s"), n.required<double>("e")};
}

ReferenceClip ReferenceClip::decode(const json::Node &n)
{
    ReferenceClip clip;
    clip.word = n.required<std::string>("word");
    clip.offset = n.required<std::int64_t>("offset");
    clip.bytes = n.required<std::int64_t>("bytes");
    clip.author = n.required<std::string>("author");
    clip.license = n.required<std::string>("license");
    clip.url = n.required<std::string>("url");
    clip.phones = n.optional<std::vector<ReferencePhoneSpan>>("phones");
    clip.stress = n.optional<std::int64_t>("stress");
    return clip;
}

ReferenceVoice ReferenceVoice::decode(const json::Node &n)
{
    return {n.required<std::string>("w"), n.required<std::int64_t>("o"), n.required<std::int64_t>("b"),
            n.required<std::string>("a"), n.required<std::string>("l"), n.required<std::string>("u")};
}

ReferenceClipTable decodeReferenceIndex(std::string_view text)
{
    return json::decodeDocument<PackIndexDocument<ReferenceClipTable>>(text, "references.json").clips;
}

ReferenceVoiceTable decodeVoiceIndex(std::string_view text)
{
    return json::decodeDocument<PackIndexDocument<ReferenceVoiceTable>>(text, "voices.json").clips;
}

} // namespace quendal
