// The built-in patterns ("builtin-patterns.json"): what decodes, written back, decodes the same.
#include "app/speech/BuiltinPatterns.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

// Rebuilds an accepted pattern table as JSON and requires the second decoding to equal the first,
// while refused input ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto write = [](const BuiltinPatterns::Table &table) {
        json::Json doc = json::Json::object();
        for (const auto &[word, entry] : table) {
            json::Json e = json::Json::object();
            json::putOptional(e, "phones", entry.phones);
            json::putOptional(e, "stress", entry.stress);
            json::putOptional(e, "classes", entry.classes);
            doc[word] = std::move(e);
        }
        return doc;
    };
    // The returned table is not needed, because a mismatch already aborts inside the helper.
    fuzz::writtenBackDecodesSame(fuzz::text(data, size), BuiltinPatterns::decode, write);
    return 0;
}
