// A grammar topic file ("grammar-<id>.json").
#include "core/content/GrammarTopic.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as a single topic, which must round-trip unchanged when it is accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<quendal::GrammarTopic>(data, size, "grammar-topic.json");
    return 0;
}
