// The recording store's index ("index.json").
#include "app/foundation/stores/SavedRecording.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as a list of recordings; an accepted list must survive encoding and decoding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<std::vector<quendal::SavedRecording>>(data, size, "index.json");
    return 0;
}
