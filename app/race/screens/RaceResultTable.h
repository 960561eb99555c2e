#pragma once
// The finish table of a round as the result screen lists it: one row per standing in the
// engine's order, its place, car colour, name, mistakes and time (or progress of the stations).
#include <QList>

#include "app/race/screens/RaceRowValues.h"

namespace quendal {

class RaceGame;

QList<RaceResultRow> raceResultRows(const RaceGame &game);

} // namespace quendal
