/*
 * Decodes a level's index by way of the shared pack document template and SentenceClip::decode,
 * which checks no offsets; whether a clip lies inside the data is left to fitsIn.
 */
#include "app/audio/sentences/SentenceRecords.h"

#include "app/audio/ByteRange.h"
#include "app/audio/ReferenceRecords.h"

namespace quendal {

bool SentenceClip::fitsIn(std::int64_t size) const { return byteRangeFits(o, b, size); }

SentenceClip SentenceClip::decode(const json::Node &n)
{
    return {n.required<std::int64_t>("o"), n.required<std::int64_t>("b"), n.required<double>("d"),
            n.required<std::string>("v")};
}

SentenceIndex decodeSentenceIndex(std::string_view text, std::string_view fileName)
{
    return {json::decodeDocument<PackIndexDocument<SentenceClipTable>>(text, fileName).clips};
}

} // namespace quendal
