/*
 * Builds outgoing race messages. Each builder starts from bare, which sets only the type, and then
 * fills the keys that type carries. Keys left unset stay out of the encoded JSON, so a field set
 * here by mistake would reach the wire.
 */
#include "core/race/RaceRequests.h"

#include "core/race/RaceLimits.h"
#include "core/race/protocol/RaceMessageTypes.h"
#include "core/text/UnicodeText.h"

namespace quendal::RaceRequests {

namespace type = race::protocol::type;

RaceMessage bare(std::string_view t)
{
    RaceMessage m;
    m.t = std::string(t);
    return m;
}

RaceMessage search(const Sender &sender, std::string level, RaceMode mode, std::string lang)
{
    RaceMessage m = bare(type::search);
    m.token = sender.token;
    m.level = std::move(level);
    m.mode = std::string(rawValue(mode));
    m.build = sender.build;
    // Set even when the sender's country is empty, so the key is then sent with an empty string.
    m.country = sender.country;
    m.lang = std::move(lang);
    return m;
}

RaceMessage create(const Sender &sender, std::string level, RaceMode mode, std::int64_t count, std::string lang)
{
    // A create request carries the same keys as a search, so it starts as one; the type must be
    // replaced afterwards, and the count added.
    RaceMessage m = search(sender, std::move(level), mode, std::move(lang));
    m.t = type::create;
    // A count of 3 becomes 5 and 500 becomes 100.
    m.count = race::clampStationCount(count);
    return m;
}

RaceMessage join(std::string_view typedCode, const Sender &sender)
{
    RaceMessage m = bare(type::join);
    // Only blanks and tabs around the code go; anything else typed stays for the server to refuse.
    const auto first = typedCode.find_first_not_of(" \t");
    // Input of only blanks gives an empty code, which is still sent. Otherwise a last non-blank is
    // sure to exist: for " ab " first is 1 and last is 2, so the length is 2.
    const auto code = first == std::string_view::npos
                          ? std::string_view()
                          : typedCode.substr(first, typedCode.find_last_not_of(" \t") - first + 1);
    m.code = text::toUpper(code);
    m.token = sender.token;
    m.build = sender.build;
    m.country = sender.country;
    return m;
}

RaceMessage reset(std::string token)
{
    RaceMessage m = bare(type::reset);
    m.token = std::move(token);
    return m;
}

RaceMessage newRace(RaceDefinition definition)
{
    RaceMessage m = bare(type::newRace);
    m.definition = std::move(definition);
    return m;
}

RaceMessage advance(std::int64_t progress, bool finished, std::int64_t mistakes, std::int64_t crosses)
{
    RaceMessage m = bare(type::advance);
    m.progress = progress;
    m.finished = finished;
    m.mistakes = mistakes;
    m.crosses = crosses;
    return m;
}

RaceMessage mistake(bool cross, std::int64_t mistakes, std::int64_t crosses)
{
    RaceMessage m = bare(type::mistake);
    m.cross = cross;
    m.mistakes = mistakes;
    m.crosses = crosses;
    return m;
}

RaceMessage vote(bool yes)
{
    RaceMessage m = bare(type::vote);
    // A no is stored as a set false, so it is written rather than left out like an unset key.
    m.yes = yes;
    return m;
}

RaceMessage emoji(std::string e)
{
    RaceMessage m = bare(type::emoji);
    m.e = std::move(e);
    return m;
}

} // namespace quendal::RaceRequests
