// The learning units of a level ("units-<level>.json").
#include "core/content/LevelUnits.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<quendal::LevelUnits>(data, size, "units.json");
    return 0;
}
