// The entry of the phoneme model runtime as a plugin the application loads on first use, so
// that starting the application does not wait for libtorch to load and register its operators.
#include "app/package/model/torch/TorchModelRuntime.h"

extern "C" __attribute__((visibility("default"))) quendal::PhonemeModelRuntime *quendal_make_phoneme_runtime()
{
    return new quendal::TorchModelRuntime();
}
