#pragma once
// The compact vocabulary file (UTF-8 JSON): {"languages": […], "worlds": […], "words": {…}}.
#include <string_view>

#include "core/vocabulary/Vocabulary.h"

namespace quendal::VocabularyFile {

// Decodes the file. Unknown article or level texts give none; anything else out of shape
// throws json::DecodeError and nothing is returned.
Vocabulary read(std::string_view data, std::string_view fileName = {});

} // namespace quendal::VocabularyFile
