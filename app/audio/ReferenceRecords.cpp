#include "app/audio/ReferenceRecords.h"

namespace quendal {

ReferenceClipTable decodeReferenceIndex(std::string_view text)
{
    return json::decodeDocument<PackIndexDocument<ReferenceClipTable>>(text, "references.json").clips;
}

ReferenceVoiceTable decodeVoiceIndex(std::string_view text)
{
    return json::decodeDocument<PackIndexDocument<ReferenceVoiceTable>>(text, "voices.json").clips;
}

} // namespace quendal
