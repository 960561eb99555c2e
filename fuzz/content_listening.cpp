// A listening text ("listening-<id>.json").
#include "core/content/ListeningText.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as a single listening text, which must round-trip unchanged when accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<quendal::ListeningText>(data, size, "listening.json");
    return 0;
}
