/*
 * Converts the grammar index entries, rule cards and topics between JSON and structs, and hashes
 * them. Decoding nests: a topic asks for its rule and cards, and the rule asks for its examples,
 * all through the same required lookup. For each struct the decode, toJson and hash functions list
 * the same members, so a new member has to be added to all three.
 */
#include "core/content/GrammarTopic.h"

#include "core/content/ContentHash.h"

namespace quendal {

// The braces fill the struct by position, so these calls must keep the header's member order.
// Title and term are both strings, as order and cards are both integers; swapping either pair
// would still compile and mix up the values.
GrammarIndexEntry GrammarIndexEntry::decode(const json::Node &n)
{
    return GrammarIndexEntry{
        n.required<std::string>("id"),
        n.required<CEFRLevel>("level"),
        n.required<std::string>("title"),
        n.required<std::string>("term"),
        n.required<std::int64_t>("order"),
        n.required<std::int64_t>("cards"),
    };
}

json::Json GrammarIndexEntry::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "level", level);
    json::put(j, "title", title);
    json::put(j, "term", term);
    json::put(j, "order", order);
    // Here "cards" is a number, while a topic file uses the same key for the card list itself.
    json::put(j, "cards", cards);
    return j;
}

RuleCard::Example RuleCard::Example::decode(const json::Node &n)
{
    return Example{n.required<std::string>("text"), n.required<std::string>("span"), n.required<std::string>("audio")};
}

json::Json RuleCard::Example::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "text", text);
    json::put(j, "span", span);
    json::put(j, "audio", audio);
    return j;
}

// Lines are plain strings, but each example is a record of its own with text, span and audio.
RuleCard RuleCard::decode(const json::Node &n)
{
    return RuleCard{
        n.required<std::string>("title"),
        n.required<std::vector<std::string>>("lines"),
        n.required<std::vector<Example>>("examples"),
    };
}

json::Json RuleCard::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "title", title);
    json::put(j, "lines", lines);
    json::put(j, "examples", examples);
    return j;
}

GrammarTopic GrammarTopic::decode(const json::Node &n)
{
    return GrammarTopic{
        n.required<std::string>("id"),
        n.required<CEFRLevel>("level"),
        n.required<std::string>("title"),
        n.required<std::string>("term"),
        n.required<std::int64_t>("order"),
        n.required<RuleCard>("rule"),
        n.required<std::vector<GrammarCard>>("cards"),
    };
}

json::Json GrammarTopic::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "level", level);
    json::put(j, "title", title);
    json::put(j, "term", term);
    json::put(j, "order", order);
    json::put(j, "rule", rule);
    json::put(j, "cards", cards);
    return j;
}

} // namespace quendal

using quendal::contenthash::fields;

// Every member goes into the hash. Equality must compare at least these members, or two equal
// entries could hash differently and be missed in an unordered container.
std::size_t std::hash<quendal::GrammarIndexEntry>::operator()(const quendal::GrammarIndexEntry &e) const
{
    return fields(e.id, e.level, e.title, e.term, e.order, e.cards);
}

std::size_t std::hash<quendal::RuleCard::Example>::operator()(const quendal::RuleCard::Example &e) const
{
    return fields(e.text, e.span, e.audio);
}

std::size_t std::hash<quendal::RuleCard>::operator()(const quendal::RuleCard &r) const
{
    return fields(r.title, r.lines, r.examples);
}

// The rule and the whole card list take part, so the hash stands for the topic's content and not
// just its id.
std::size_t std::hash<quendal::GrammarTopic>::operator()(const quendal::GrammarTopic &t) const
{
    return fields(t.id, t.level, t.title, t.term, t.order, t.rule, t.cards);
}
