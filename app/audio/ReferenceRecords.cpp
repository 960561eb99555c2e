/*
 * Turns the two index texts into typed documents; the Index variants run the same full decode and
 * keep just the table, so the "synthetic" mark is dropped there.
 */
#include "app/audio/ReferenceRecords.h"

namespace quendal {

PackIndexDocument<ReferenceClipTable> decodeReferenceDocument(std::string_view text)
{
    return json::decodeDocument<PackIndexDocument<ReferenceClipTable>>(text, "references.json");
}

PackIndexDocument<ReferenceVoiceTable> decodeVoiceDocument(std::string_view text)
{
    return json::decodeDocument<PackIndexDocument<ReferenceVoiceTable>>(text, "voices.json");
}

ReferenceClipTable decodeReferenceIndex(std::string_view text) { return decodeReferenceDocument(text).clips; }

ReferenceVoiceTable decodeVoiceIndex(std::string_view text) { return decodeVoiceDocument(text).clips; }

} // namespace quendal
