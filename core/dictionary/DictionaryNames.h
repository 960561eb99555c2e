#pragma once
// The file names of the FreeDict dictionary for a language pair.
#include <optional>
#include <string>
#include <string_view>

namespace quendal {

// "de", "en" → "freedict-deu-eng" (the files are that name plus ".index" and ".dict.dz"); none
// for a language code the dictionaries have no name for.
std::optional<std::string> freedictName(std::string_view from, std::string_view to);

} // namespace quendal
