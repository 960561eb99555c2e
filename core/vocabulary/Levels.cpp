#include "core/vocabulary/Levels.h"

namespace quendal {

std::string_view rawValue(Article a)
{
    switch (a) {
    case Article::der: return "der";
    case Article::die: return "die";
    case Article::das: return "das";
    }
    return "der";
}

std::optional<Article> articleFromRaw(std::string_view raw)
{
    for (Article a : kAllArticles)
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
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
    return "A1";
}

std::optional<CEFRLevel> levelFromRaw(std::string_view raw)
{
    for (CEFRLevel l : kAllLevels)
        if (rawValue(l) == raw)
            return l;
    return std::nullopt;
}

namespace json {

Article Decoder<Article>::decode(const Node &n)
{
    const auto raw = n.as<std::string>();
    if (auto a = articleFromRaw(raw))
        return *a;
    n.fail("unknown article \"" + raw + "\"");
}

CEFRLevel Decoder<CEFRLevel>::decode(const Node &n)
{
    const auto raw = n.as<std::string>();
    if (auto l = levelFromRaw(raw))
        return *l;
    n.fail("unknown level \"" + raw + "\"");
}

} // namespace json
} // namespace quendal
