// The package's word recordings ("voices.json"): strict, and what decodes, written back under
// "clips", decodes the same.
#include "app/audio/ReferenceRecords.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writtenBackDecodesSame(fuzz::text(data, size), decodeVoiceIndex,
                                 [](const ReferenceVoiceTable &voices) { return json::Json{{"clips", json::encode(voices)}}; });
    return 0;
}
