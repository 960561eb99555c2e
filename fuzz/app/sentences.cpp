// A sentence pack's index ("sentences-<level>.json"): strict, and what decodes, written back,
// decodes the same.
#include "app/audio/sentences/SentenceRecords.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

// Decodes a sentence index to its clip table, rebuilds the document from that table and requires
// an equal table back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Only the clips are kept, so the comparison covers nothing else of the index.
    const auto decode = [](std::string_view text) { return decodeSentenceIndex(text, "sentences-A1.json").clips; };
    const auto write = [](const SentenceClipTable &table) {
        json::Json clips = json::Json::object();
        for (const auto &[key, clip] : table)
            clips[key] = json::Json{{"o", clip.o}, {"b", clip.b}, {"d", clip.d}, {"v", clip.v}};
        return json::Json{{"clips", std::move(clips)}};
    };
    fuzz::writtenBackDecodesSame(fuzz::text(data, size), decode, write);
    return 0;
}
