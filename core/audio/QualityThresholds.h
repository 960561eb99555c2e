#pragma once
// The limits a take must meet before it goes to the pronunciation check.

namespace quendal {

struct QualityThresholds {
    double minDuration = 0.4;            // s; shorter takes are too short
    double minActiveSeconds = 0.15;      // s; less active speech counts as no speech
    double minPeakDBFS = -50;            // a quieter peak counts as no speech
    double minSpeechLevelDBFS = -50;     // a quieter speech level is too quiet
    double maxClippedRatio = 0.01;       // more clipping is too loud
    double minSNRDB = 24;                // less distance between speech and noise is too noisy
    double minSpeechAboveNoiseDB = 6;    // below this the take is noise or nothing
    double maxNoiseFloorDBFS = -40;      // a louder background is noise
    double minFastestFallDB = 12;        // a slower fall is an echoing room (RT60 near 1 s): too noisy
    bool provisional = true;             // the values are not final; the gate ignores this

    // The set every caller uses (equal to a default-constructed one).
    static constexpr QualityThresholds standard();

    bool operator==(const QualityThresholds &) const = default;
};

constexpr QualityThresholds QualityThresholds::standard() { return QualityThresholds{}; }

} // namespace quendal
