#pragma once
// Prepares the downloaded model into a new file beside the prepared model and swaps it in by
// renaming, so a failure at any point leaves the previous prepared model as it was. Blocks:
// runs on the model worker.
#include <QString>

#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal::ModelPreparation {

// Prepares "PhonemeRecognizer.pt" of `folder` with `classCount` classes into
// "PhonemeRecognizer.prepared.pt". Throws PhonemeModelError; the temporary file never stays.
PreparedModelInfo prepare(PhonemeModelRuntime &runtime, const QString &folder, int classCount);

} // namespace quendal::ModelPreparation
