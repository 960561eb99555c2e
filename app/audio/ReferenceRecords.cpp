#include "app/audio/ReferenceRecords.h"

namespace quendal {
namespace {

template <class Table> struct IndexDocument {
    Table clips;
    static constexpr auto fields() { return std::tuple{json::field("clips", &IndexDocument::clips)}; }
};

} // namespace

ReferenceClipTable decodeReferenceIndex(std::string_view text)
{
    return json::decodeDocument<IndexDocument<ReferenceClipTable>>(text, "references.json").clips;
}

ReferenceVoiceTable decodeVoiceIndex(std::string_view text)
{
    return json::decodeDocument<IndexDocument<ReferenceVoiceTable>>(text, "voices.json").clips;
}

} // namespace quendal
