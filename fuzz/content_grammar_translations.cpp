// A grammar-translation file ("grammar-tr-<code>.json"): topic id → text → translation, decoded
// as the content store decodes it.
#include <map>
#include <string>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using File = std::map<std::string, std::map<std::string, std::string>>;
    quendal::fuzz::strictFile<File>(data, size, "grammar-tr.json");
    return 0;
}
