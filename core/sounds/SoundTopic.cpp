#include "core/sounds/SoundTopic.h"
#include "core/json/RawValue.h"

#include <algorithm>
#include <functional>

namespace quendal {
namespace {

void combine(std::size_t &seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

SoundTopic::WordPair SoundTopic::WordPair::decode(const json::Node &n)
{
    return {n.required<std::string>("a"), n.required<std::string>("b")};
}

json::Json SoundTopic::WordPair::toJson() const
{
    json::Json out = json::Json::object();
    json::put(out, "a", a);
    json::put(out, "b", b);
    return out;
}

std::vector<std::string> SoundTopic::words() const
{
    std::vector<std::string> out;
    auto add = [&out](const std::string &w) {
        if (std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
    };
    for (const auto &p : pairs) {
        add(p.a);
        add(p.b);
    }
    return out;
}

SoundTopic SoundTopic::decode(const json::Node &n)
{
    SoundTopic t;
    t.id = n.required<std::string>("id");
    t.category = n.required<Category>("category");
    t.title = n.required<std::string>("title");
    t.subtitle = n.required<std::string>("subtitle");
    t.explanation = n.required<std::string>("explanation");
    t.pairs = n.required<std::vector<WordPair>>("pairs");
    t.assessable = n.required<bool>("assessable");
    return t;
}

json::Json SoundTopic::toJson() const
{
    json::Json out = json::Json::object();
    json::put(out, "id", id);
    json::put(out, "category", category);
    json::put(out, "title", title);
    json::put(out, "subtitle", subtitle);
    json::put(out, "explanation", explanation);
    json::put(out, "pairs", pairs);
    json::put(out, "assessable", assessable);
    return out;
}

std::string_view rawValue(SoundTopic::Category category)
{
    switch (category) {
    case SoundTopic::Category::vowels: return "vowels";
    case SoundTopic::Category::consonants: return "consonants";
    case SoundTopic::Category::prosody: return "prosody";
    }
    return "vowels";
}

std::optional<SoundTopic::Category> soundCategoryFromRaw(std::string_view raw)
{
    return caseFromRaw(SoundTopic::allCategories, raw);
}

namespace json {

SoundTopic::Category Decoder<SoundTopic::Category>::decode(const Node &n)
{
    return json::decodeCase(n, SoundTopic::allCategories, "sound category");
}

} // namespace json
} // namespace quendal

std::size_t std::hash<quendal::SoundTopic::WordPair>::operator()(const quendal::SoundTopic::WordPair &p) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(p.a);
    quendal::combine(seed, std::hash<std::string>{}(p.b));
    return seed;
}

std::size_t std::hash<quendal::SoundTopic>::operator()(const quendal::SoundTopic &t) const noexcept
{
    const std::hash<std::string> text;
    std::size_t seed = text(t.id);
    quendal::combine(seed, static_cast<std::size_t>(t.category));
    quendal::combine(seed, text(t.title));
    quendal::combine(seed, text(t.subtitle));
    quendal::combine(seed, text(t.explanation));
    for (const auto &p : t.pairs)
        quendal::combine(seed, std::hash<quendal::SoundTopic::WordPair>{}(p));
    quendal::combine(seed, t.assessable ? 1u : 0u);
    return seed;
}
