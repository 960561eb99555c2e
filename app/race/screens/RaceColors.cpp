/*
 * Looks up race colours by name or key and converts their red, green and blue parts, given from 0
 * to 1, into opaque QColor values.
 */
#include "app/race/screens/RaceColors.h"

#include "core/race/RaceLeague.h"
#include "core/race/RaceScenePalette.h"

namespace quendal {

QColor raceQColor(std::string_view colorName)
{
    const SceneRgb c = raceColor(colorName);
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

QColor raceLeagueQColor(std::string_view leagueKey)
{
    const RaceLeagueColor c = raceLeagueColor(leagueKey);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

} // namespace quendal
