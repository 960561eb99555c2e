#pragma once
// One run of the pronunciation check outside the app: a sound file and a German text, judged by
// the app's assessor with the model, vocabulary and lexicon of a package folder.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "PreparedModelCache.h"

namespace quendal::tools {

// The assessment as JSON (AssessmentJson.h) with the text and the take's length in seconds. The
// prepared model of a package the app installed is used as it is; otherwise the model is
// prepared as the app prepares it once per model file, into `cache` (PreparedModelCache.h). Throws std::exception subclasses naming what could not be read,
// loaded or run.
nlohmann::ordered_json assessTake(const std::filesystem::path &soundFile, const std::string &text,
                                  const std::filesystem::path &package, const std::filesystem::path &cache);

} // namespace quendal::tools
