#include "core/race/RaceRequests.h"

#include "core/race/RaceLimits.h"
#include "core/text/UnicodeText.h"

namespace quendal::RaceRequests {

RaceMessage bare(std::string type)
{
    RaceMessage m;
    m.t = std::move(type);
    return m;
}

RaceMessage search(const Sender &sender, std::string level, RaceMode mode, std::string lang)
{
    RaceMessage m = bare("search");
    m.token = sender.token;
    m.level = std::move(level);
    m.mode = std::string(rawValue(mode));
    m.build = sender.build;
    m.country = sender.country;
    m.lang = std::move(lang);
    return m;
}

RaceMessage create(const Sender &sender, std::string level, RaceMode mode, std::int64_t count, std::string lang)
{
    RaceMessage m = search(sender, std::move(level), mode, std::move(lang));
    m.t = "create";
    m.count = race::clampStationCount(count);
    return m;
}

RaceMessage join(std::string_view typedCode, const Sender &sender)
{
    RaceMessage m = bare("join");
    // Only blanks and tabs around the code go; anything else typed stays for the server to refuse.
    const auto first = typedCode.find_first_not_of(" \t");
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
    RaceMessage m = bare("reset");
    m.token = std::move(token);
    return m;
}

RaceMessage newRace(RaceDefinition definition)
{
    RaceMessage m = bare("newRace");
    m.definition = std::move(definition);
    return m;
}

RaceMessage advance(std::int64_t progress, bool finished, std::int64_t mistakes, std::int64_t crosses)
{
    RaceMessage m = bare("advance");
    m.progress = progress;
    m.finished = finished;
    m.mistakes = mistakes;
    m.crosses = crosses;
    return m;
}

RaceMessage mistake(bool cross, std::int64_t mistakes, std::int64_t crosses)
{
    RaceMessage m = bare("mistake");
    m.cross = cross;
    m.mistakes = mistakes;
    m.crosses = crosses;
    return m;
}

RaceMessage vote(bool yes)
{
    RaceMessage m = bare("vote");
    m.yes = yes;
    return m;
}

RaceMessage emoji(std::string e)
{
    RaceMessage m = bare("emoji");
    m.e = std::move(e);
    return m;
}

} // namespace quendal::RaceRequests
