/*
 * Converts only the parser's out_of_range; any other exception from json::parse passes through
 * unchanged.
 */
#include "core/vocabulary/JsonInput.h"

namespace quendal {

json::Json parseJsonText(std::string_view text)
{
    try {
        return json::parse(text);
    } catch (const json::Json::out_of_range &) {
        throw json::DecodeError({}, "number too large");
    }
}

} // namespace quendal
