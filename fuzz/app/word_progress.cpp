// The word progress store's file: word → its latest attempts.
#include <map>
#include <string>

#include "app/foundation/stores/WordProgress.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<std::map<std::string, quendal::WordProgress>>(data, size, "word-progress.json");
    return 0;
}
