#pragma once
// Prepares the downloaded model into a new file beside the prepared model and swaps it in by
// renaming, so a failure at any point leaves the previous prepared model as it was. Blocks:
// runs on the model worker.
#include "app/package/PackageFolder.h"
#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal::ModelPreparation {

// Prepares the package's model with `classCount` classes into the prepared model of `folder`.
// Throws PhonemeModelError; the temporary file never stays.
PreparedModelInfo prepare(PhonemeModelRuntime &runtime, const PackageFolder &folder, int classCount);

} // namespace quendal::ModelPreparation
