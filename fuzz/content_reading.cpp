// A reading text ("reading-<id>.json").
#include "core/content/ReadingText.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as a single reading text, which must round-trip unchanged when accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<quendal::ReadingText>(data, size, "reading.json");
    return 0;
}
