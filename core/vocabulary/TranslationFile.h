#pragma once
// A native language's translation file: word → [translation, example?, …].
#include <string_view>

#include "core/vocabulary/Translation.h"
#include "core/vocabulary/WordKeys.h"

namespace quendal::TranslationFile {

// Decodes the file. A word with an empty list is left out; an empty example is none. Throws
// json::DecodeError for any other shape.
WordMap<Translation> read(std::string_view data, std::string_view fileName = {});

} // namespace quendal::TranslationFile
