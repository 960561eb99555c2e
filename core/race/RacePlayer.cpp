/*
 * Builds a racer's list label; the bot check comes first, so a bot's country is not shown.
 */
#include "core/race/RacePlayer.h"

#include "core/race/RaceIdentity.h"

namespace quendal {

std::string RacePlayer::displayName() const
{
    if (bot.value_or(false))
        return "\U0001F916 " + name;
    if (country && !country->empty())
        return raceFlag(*country) + " " + name;
    return name;
}

} // namespace quendal
