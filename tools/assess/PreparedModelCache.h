#pragma once
// The model of a package prepared once per model file, as the app keeps its prepared model: later
// runs on the same file load the prepared one (preparing takes seconds, loading a fraction of
// one). Entries are named by the model file's path, size and time of change and the class count,
// so a changed model is prepared anew.
#include <filesystem>

#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal::tools::PreparedModelCache {

// "$XDG_CACHE_HOME/quendal/assess", else "$HOME/.cache/quendal/assess", else one in the
// system's temporary folder.
std::filesystem::path defaultFolder();

// The prepared model of `modelFile` in `folder`, prepared by `runtime` first when there is none
// (into a temporary file moved into place, so a run cut short leaves no broken entry). Throws
// PhonemeModelError, and std::filesystem errors for a folder that cannot be made.
std::filesystem::path preparedModel(PhonemeModelRuntime &runtime, const std::filesystem::path &modelFile,
                                    int classCount, const std::filesystem::path &folder);

} // namespace quendal::tools::PreparedModelCache
