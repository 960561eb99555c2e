/*
 * Decodes each frame strictly and, when that fails, parses it a second time just for its type,
 * which decides whether a warning is due.
 */
#include "core/race/RaceFrameReader.h"

namespace quendal {

RaceFrameReader::Result RaceFrameReader::read(std::string_view frame)
{
    try {
        return {RaceMessage::fromText(frame), std::nullopt};
    } catch (const json::DecodeError &) {
    }
    std::string type = probeType(frame);
    Result result;
    // insert reports true only for a type not yet in the set. Frames without a readable type share
    // "?" and so one warning.
    if (m_loggedUnreadable.insert(type).second)
        result.warning = "message " + type + " not readable (" + std::to_string(frame.size()) + " bytes) \u2013 newer server?";
    return result;
}

std::string RaceFrameReader::probeType(std::string_view frame)
{
    try {
        const json::Json doc = json::parse(frame);
        if (const std::optional<std::string> t = json::Node(doc).optional<std::string>("t"))
            return *t;
    } catch (const json::DecodeError &) {
    }
    return "?";
}

} // namespace quendal
