#include "core/audio/QualityGate.h"

#include <algorithm>

namespace quendal::QualityGate {
namespace {

// A dry room's fall from the loudest frames reaches at least this close to the whole distance
// between speech and noise (the loudest frames lie a little over the speech level).
constexpr double kFallUnderDistanceDB = 3;

} // namespace

RecordingQuality evaluate(const AudioMeasurement &m, const QualityThresholds &t)
{
    const double speechAboveNoise = m.speechLevelDBFS - m.noiseFloorDBFS;
    if (m.duration < t.minDuration)
        return RecordingQuality::tooShort;
    // Clipping ruins the check whatever else the take holds.
    if (m.clippedRatio > t.maxClippedRatio)
        return RecordingQuality::tooLoud;
    if (m.peakDBFS < t.minPeakDBFS)
        return RecordingQuality::noSpeech;
    // A flat take is only blamed on the room when the room itself is loud.
    if (speechAboveNoise < t.minSpeechAboveNoiseDB)
        return m.noiseFloorDBFS > t.maxNoiseFloorDBFS ? RecordingQuality::tooNoisy : RecordingQuality::noSpeech;
    if (m.speechLevelDBFS < t.minSpeechLevelDBFS)
        return RecordingQuality::tooQuiet;
    const bool steady = m.noiseSpreadDB <= t.maxSteadyNoiseSpreadDB;
    if (speechAboveNoise < (steady ? t.minSteadySNRDB : t.minSNRDB))
        return RecordingQuality::tooNoisy;
    // Echo smears one sound into the next as noise does. The level cannot fall further than to
    // the noise floor: over a steady background a dry room's fall is the whole distance, an
    // echoing room's much less.
    if (m.fastestFallDB < std::min(t.minFastestFallDB, speechAboveNoise - kFallUnderDistanceDB))
        return RecordingQuality::tooNoisy;
    // Speech that barely rises over a loud room is lost in it: the noise is to blame.
    if (m.activeSeconds < t.minActiveSeconds)
        return m.noiseFloorDBFS > t.maxNoiseFloorDBFS ? RecordingQuality::tooNoisy : RecordingQuality::noSpeech;
    return RecordingQuality::ok;
}

std::vector<RecordingQuality> warnings(const AudioMeasurement &m)
{
    std::vector<RecordingQuality> result;
    if (m.startsAbruptly)
        result.push_back(RecordingQuality::cutOffStart);
    if (m.endsAbruptly)
        result.push_back(RecordingQuality::cutOffEnd);
    return result;
}

} // namespace quendal::QualityGate
