#pragma once
// The system's German spelling word list (Debian's wngerman, /usr/share/dict/ngerman): the words
// the import review accepts as correctly spelled beyond the lessons' dictionary. Read once per
// process at the first call; any thread.
#include <memory>

#include <QString>

#include "core/vocabulary/SpellingWords.h"

namespace quendal::SystemSpellingWords {

inline constexpr char kGermanPath[] = "/usr/share/dict/ngerman";

// Null, with one warning in the log, when the list is not installed or cannot be read.
std::shared_ptr<const SpellingWords> german();

// The list in `path`; null when the file cannot be read or holds no word.
std::shared_ptr<const SpellingWords> fromFile(const QString &path);

} // namespace quendal::SystemSpellingWords
