// The grammar course's index ("grammar-index.json").
#include "core/content/GrammarTopic.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as a list of index entries; an accepted list must round-trip unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<std::vector<quendal::GrammarIndexEntry>>(data, size, "grammar-index.json");
    return 0;
}
