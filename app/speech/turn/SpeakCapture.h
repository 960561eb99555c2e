#pragma once
// The numbers of the speaking check's two captures: the trigger it arms, the meter mapping, the
// segment a finished trigger stands for in the recorder's time base, and the buffer cuts.
#include <chrono>

#include <QString>

#include "core/audio/SpeechTrigger.h"

namespace quendal::SpeakCapture {

// Levels of the first tenth of a second after arming carry the click of the arming itself.
inline constexpr double kUnfedLead = 0.1;
// The recorder's buffer is emptied when a capture is armed with more than this held …
inline constexpr double kCutOnArming = 20.0;
// … and on any chunk while no capture runs with more than this held.
inline constexpr double kCutWhileIdle = 30.0;
// A held span starts this long before the capture is armed (3200 samples).
inline constexpr int kHoldPreRollSamples = 3200;
// A held span of this many samples (0.4 s) or fewer is too short to assess, unless the turn's
// settings say otherwise.
inline constexpr std::size_t kShortestHoldSamples = 6400;
// The watchdog looks this often whether chunks still arrive …
inline constexpr std::chrono::milliseconds kWatchdogStep{500};
// … restarts the microphone after this long without one …
inline constexpr double kStallSeconds = 1.5;
// … and gives up (micFailed) when a capture would need more restarts than this.
inline constexpr int kMaxRestarts = 3;
// A learner saying a line slowly, word by word.
inline constexpr double kSecondsPerWord = 0.6;

// The detector of an automatic capture, fresh, with the standard settings.
SpeechTrigger standardTrigger();
// The detector for saying `text`: the standard one, whose 3 s cut suits a word or a short line,
// with time for each word of a longer line (a B1 dialog line takes 5 to 8 s), which the cut would
// otherwise end in the middle and have judged incomplete although it was said right.
SpeechTrigger triggerFor(const QString &text);

// The meter's 0 … 1 for a level in dBFS: −50 and below is 0, −10 and above is 1.
double meterLevel(double levelDBFS);

// The segment of a finished trigger range (seconds since arming) in the recorder's time base:
// never before 0, and at least 0.05 s long.
SpeechTrigger::Range segment(const SpeechTrigger::Range &range, double armedAt);

} // namespace quendal::SpeakCapture
