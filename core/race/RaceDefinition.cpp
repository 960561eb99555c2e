/*
 * Text is parsed to JSON first, so both entry points share one strict decode.
 */
#include "core/race/RaceDefinition.h"

namespace quendal {

RaceDefinition RaceDefinition::fromJson(const json::Json &value)
{
    return json::Node(value).as<RaceDefinition>();
}

RaceDefinition RaceDefinition::fromText(std::string_view text)
{
    return fromJson(json::parse(text));
}

} // namespace quendal
