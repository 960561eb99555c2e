#pragma once
// What the race screen's task area shows, read from the round: the station card of the station
// the own car is at (header, prompt, options or the speaking dock, solution, short stop) and,
// once the own car is through, the finish panel with the rematch vote. Plain maps for the QML
// files that lay them out; the round alone judges taps. UI thread only.
#include <QString>
#include <QVariantMap>

namespace quendal {

class RaceGame;

struct RaceTextDirections {
    // The learning language runs right to left (prompt and solution follow it).
    bool learningRightToLeft = false;
    // The learner's native language (the options of meaning and translate stations follow it).
    QString nativeCode;
};

// The station card; "shown" false when there is nothing to draw (no station, or finished).
//   title, status, block ("task", "solution", "penalty"), kind, open, prompt, promptRightToLeft,
//   showsPrompt, largePrompt, meaning, layout ("row", "grid", "column"), optionsRightToLeft,
//   options [{text, index, wrong, enabled, stripe}], correct, showsCorrection,
//   correctionBase, resolution, showBase, why, penaltyRemaining
QVariantMap raceStationCard(const RaceGame &game, const RaceTextDirections &directions);

// The finish panel; "shown" false until the own car is through.
//   medal, title, status, statusStrong, pollOpen, voters [{id, name, color, mark}],
//   decision ("yes", "no" or empty), ownVote
QVariantMap raceFinishPanel(const RaceGame &game);

} // namespace quendal
