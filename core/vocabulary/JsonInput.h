#pragma once
// Parsing the vocabulary area's JSON files so that every unreadable text ends as a
// json::DecodeError, the one error the decoders promise.
#include <string_view>

#include "core/json/StrictJson.h"

namespace quendal {

// json::parse, and a number too large for a double ("1e400"), which the parser reports with an
// exception of its own, becomes a DecodeError as well.
json::Json parseJsonText(std::string_view text);

} // namespace quendal
