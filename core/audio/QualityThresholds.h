#pragma once
// The limits a take must meet before it goes to the pronunciation check.

namespace quendal {

struct QualityThresholds {
    double minDuration = 0.4;            // s; shorter takes are too short
    double minActiveSeconds = 0.15;      // s; less active speech counts as no speech
    double minPeakDBFS = -50;            // a quieter peak counts as no speech
    double minSpeechLevelDBFS = -50;     // a quieter speech level is too quiet
    double maxClippedRatio = 0.01;       // more clipping is too loud
    // Less distance between speech and noise is too noisy. Far above the 8 dB a bare level
    // comparison would allow: under other voices the recognizer hears the wrong words long
    // before the level says so (babble 10 dB under the speech measures 16–25 dB here).
    double minSNRDB = 24;
    // A background whose quietest frames spread no more than this is steady (hum, a fan, a
    // fridge; a kitchen's water and clatter spread more): the recognizer takes a fixed spectrum
    // out, so the speech need only be minSteadySNRDB over it. That is 4 dB over the bare level
    // comparison's 8: a fan 10 dB under the speech (measured 10–13 dB) is at the edge of what the
    // recognizer judges, one 5 dB under it (6–9 dB) is beyond it.
    double maxSteadyNoiseSpreadDB = 0.4;
    double minSteadySNRDB = 12;
    double minSpeechAboveNoiseDB = 6;    // below this the take is noise or nothing
    double maxNoiseFloorDBFS = -40;      // a louder background is noise
    double minFastestFallDB = 15;        // a slower fall is an echoing room (RT60 0.8 s and more): too noisy
    bool provisional = true;             // the values are not final; the gate ignores this

    // The set every caller uses (equal to a default-constructed one).
    static constexpr QualityThresholds standard();

    bool operator==(const QualityThresholds &) const = default;
};

constexpr QualityThresholds QualityThresholds::standard() { return QualityThresholds{}; }

} // namespace quendal
