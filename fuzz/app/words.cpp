// The learner's own word list ("words.json").
#include "app/foundation/stores/SavedWord.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<std::vector<quendal::SavedWord>>(data, size, "words.json");
    return 0;
}
