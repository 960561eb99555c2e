#pragma once
// Where one try of the syllable drill stands, and what the sheet shows for it: the status text,
// its symbol and its tone, and whether "Again" may start a new try.
#include <optional>

#include <QString>

#include "core/audio/RecordingQuality.h"

namespace quendal {

// In the order of DrillViewModel::State, which shows it to the views.
enum class DrillState {
    preparing,
    playing,
    listening,
    assessing,
    failed,
    // The quality gate refused the take; it was not assessed.
    poorTake,
    // The try ended: the sound in focus passed, or not yet.
    passed,
    notYet,
};

// The colour role of the status line, in the order of DrillViewModel::Tone.
enum class DrillTone { secondary, accent, warning, success };

namespace DrillStates {

// The localised status line ("Preparing…", "Good. Now the whole word." …); for a refused take
// the gate's message for its verdict.
QString text(DrillState state, std::optional<RecordingQuality> quality = std::nullopt);
// The status symbol ("hourglass", "mic.fill" …).
QString symbol(DrillState state);
// The status colour's role.
DrillTone tone(DrillState state);
// "Again" is off while the syllable plays, while listening and while checking.
bool canTryAgain(DrillState state);

} // namespace DrillStates
} // namespace quendal
