/*
 * Maps articles and levels to their texts and back, and decodes them from JSON nodes; both readers
 * search the kAll arrays, so a new enumerator needs a place there and in its switch.
 */
#include "core/vocabulary/Levels.h"
#include "core/json/RawValue.h"

namespace quendal {

std::string_view rawValue(Article a)
{
    switch (a) {
    case Article::der: return "der";
    case Article::die: return "die";
    case Article::das: return "das";
    }
    // Reached only by a value that is no enumerator, which a cast can produce; every enumerator
    // returns inside the switch.
    return "der";
}

std::optional<Article> articleFromRaw(std::string_view raw)
{
    return caseFromRaw(kAllArticles, raw);
}

std::string_view rawValue(CEFRLevel l)
{
    switch (l) {
    case CEFRLevel::a1: return "A1";
    case CEFRLevel::a2: return "A2";
    case CEFRLevel::b1: return "B1";
    case CEFRLevel::b2: return "B2";
    case CEFRLevel::c1: return "C1";
    }
    // As for articles, only a value outside the enumerators gets here.
    return "A1";
}

std::optional<CEFRLevel> levelFromRaw(std::string_view raw)
{
    return caseFromRaw(kAllLevels, raw);
}

namespace json {

Article Decoder<Article>::decode(const Node &n)
{
    return json::decodeCase(n, kAllArticles, "article");
}

CEFRLevel Decoder<CEFRLevel>::decode(const Node &n)
{
    return json::decodeCase(n, kAllLevels, "level");
}

} // namespace json
} // namespace quendal
