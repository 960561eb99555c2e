#pragma once
// The finish table of a round as the result screen lists it: one row per standing in the
// engine's order, its place, car colour, name, mistakes and time (or progress of the stations).
#include <QVariantList>

namespace quendal {

class RaceGame;

// [{id, place, name, color, isSelf, mistakes, time}]
QVariantList raceResultRows(const RaceGame &game);

} // namespace quendal
