// A dialog ("dialog-<id>.json").
#include "core/content/Dialog.h"
#include "fuzz/FuzzChecks.h"

// Decodes the bytes as one dialog, which must round-trip unchanged when accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quendal::fuzz::strictFile<quendal::Dialog>(data, size, "dialog.json");
    return 0;
}
