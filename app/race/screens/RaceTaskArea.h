#pragma once
// What the race screen's task area shows, read from the round: the station card of the station
// the own car is at (header, prompt, options or the speaking dock, solution, short stop) and,
// once the own car is through, the finish panel with the rematch vote. The round alone judges
// taps. UI thread only.
#include <QString>

#include "app/race/screens/RaceCardValues.h"
#include "app/race/screens/RaceFinishValues.h"

namespace quendal {

class RaceGame;

struct RaceTextDirections {
    // The learning language runs right to left (prompt and solution follow it).
    bool learningRightToLeft = false;
    // The learner's native language (the options of meaning and translate stations follow it).
    QString nativeCode;
};

// The station card; not shown when there is nothing to draw (no station, or finished).
RaceCardContent raceStationCard(const RaceGame &game, const RaceTextDirections &directions);

// The finish panel; not shown until the own car is through.
RaceFinishContent raceFinishPanel(const RaceGame &game);

} // namespace quendal
