#pragma once
// Enumerations written as text: each enum provides `rawValue(E)` (found by argument-dependent
// lookup) and a list of its cases; these helpers do the reverse lookup and the strict decode.
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "core/json/StrictJson.h"

namespace quendal {

// The case whose raw text is exactly `raw`, or none.
template <class Cases>
auto caseFromRaw(const Cases &cases, std::string_view raw) -> std::optional<std::ranges::range_value_t<Cases>>
{
    for (const auto c : cases)
        if (rawValue(c) == raw)
            return c;
    return std::nullopt;
}

namespace json {
// Decodes a text that must be one of the cases; anything else fails with "unknown <what> "<text>"".
template <class Cases> auto decodeCase(const Node &n, const Cases &cases, std::string_view what)
{
    const auto raw = n.as<std::string>();
    if (auto c = caseFromRaw(cases, raw))
        return *c;
    n.fail("unknown " + std::string(what) + " \"" + raw + "\"");
}
} // namespace json

} // namespace quendal
