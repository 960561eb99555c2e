// The learning store's file ("learning<suffix>.json").
#include "app/foundation/stores/LearningFile.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as one record, which must come back equal after encoding when accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<quendal::LearningFile>(data, size, "learning.json");
    return 0;
}
