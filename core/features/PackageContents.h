#pragma once
// Which capabilities are on the device, and which language-package entries the learner wants.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/features/LearnCapability.h"

namespace quendal::PackageContents {

// What a ready language package brings: content, voices and the pronunciation check.
const LearnCapabilities &packageCapabilities();

// Content when it is built in; the package's capabilities when it is ready; speech recognition
// when the transcriber is ready.
LearnCapabilities capabilities(bool bundledContent, bool packageReady, bool speechReady);

// Whether one manifest entry is wanted: never when optional; only for its language (absent → "de",
// "all" for every language); only for a wanted level when it names one.
bool isWanted(const std::optional<std::string> &learn, const std::optional<std::string> &level,
              std::optional<bool> optional, std::string_view learnLanguage, const std::set<std::string> &levels);

} // namespace quendal::PackageContents
