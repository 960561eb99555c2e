// The learner's own roads ("custom-roads.json").
#include "app/foundation/stores/CustomRoad.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as a list of roads; an accepted list must survive encoding and decoding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<std::vector<quendal::CustomRoad>>(data, size, "custom-roads.json");
    return 0;
}
