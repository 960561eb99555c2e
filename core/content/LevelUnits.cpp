/*
 * Converts a level's learning units and their blocks between JSON and structs, and hashes units
 * and blocks. A level decodes its units, and each unit its blocks, keeping them in vectors whose
 * order is the play order. Optional members are read with optional and written with putOptional,
 * and the two sides have to stay paired.
 */
#include "core/content/LevelUnits.h"

#include "core/content/ContentHash.h"

namespace quendal {

// The kind must be present, but the topic may be missing; the kind isn't compared with any list
// here, so an unknown one still decodes.
LearningUnit::Block LearningUnit::Block::decode(const json::Node &n)
{
    return Block{n.required<std::string>("kind"), n.optional<std::string>("topic")};
}

json::Json LearningUnit::Block::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "kind", kind);
    json::putOptional(j, "topic", topic);
    return j;
}

// Dialog and listening have the same type and are filled by position, so their order must match
// the header.
LearningUnit LearningUnit::decode(const json::Node &n)
{
    return LearningUnit{
        n.required<std::string>("id"),
        n.required<std::string>("title"),
        n.required<std::vector<Block>>("blocks"),
        n.optional<std::string>("dialog"),
        n.optional<std::string>("listening"),
    };
}

json::Json LearningUnit::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "title", title);
    json::put(j, "blocks", blocks);
    json::putOptional(j, "dialog", dialog);
    json::putOptional(j, "listening", listening);
    return j;
}

LevelUnits LevelUnits::decode(const json::Node &n)
{
    return LevelUnits{n.required<CEFRLevel>("level"), n.required<std::vector<LearningUnit>>("units")};
}

json::Json LevelUnits::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "level", level);
    json::put(j, "units", units);
    return j;
}

} // namespace quendal

std::size_t std::hash<quendal::LearningUnit::Block>::operator()(const quendal::LearningUnit::Block &b) const
{
    return quendal::contenthash::fields(b.kind, b.topic);
}

std::size_t std::hash<quendal::LearningUnit>::operator()(const quendal::LearningUnit &u) const
{
    return quendal::contenthash::fields(u.id, u.title, u.blocks, u.dialog, u.listening);
}
