/*
 * Decodes the pattern file's text into a map and answers words from it; the functions keep no
 * state, and the caller owns the table.
 */
#include "app/speech/BuiltinPatterns.h"

#include "core/text/UnicodeText.h"

namespace quendal::BuiltinPatterns {

Entry Entry::decode(const json::Node &n)
{
    return {n.optional<std::vector<ReferencePhoneSpan>>("phones"), n.optional<std::int64_t>("stress"),
            n.optional<std::vector<std::string>>("classes")};
}

std::string key(std::string_view word)
{
    return text::trim(text::toLower(word));
}

Table decode(std::string_view text)
{
    return json::decodeDocument<Table>(text, "builtin-patterns.json");
}

std::optional<std::vector<std::string>> find(const Table &table, std::string_view word)
{
    const auto found = table.find(key(word));
    if (found == table.end())
        return std::nullopt;
    const Entry &entry = found->second;
    // An empty phone list counts as absent: with "phones" [] and "classes" ["a"] the answer is
    // ["a"], and without classes it is nullopt, as for an unknown word.
    if (entry.phones && !entry.phones->empty()) {
        std::vector<std::string> labels;
        labels.reserve(entry.phones->size());
        for (const auto &span : *entry.phones)
            labels.push_back(span.c);
        return labels;
    }
    return entry.classes;
}

} // namespace quendal::BuiltinPatterns
