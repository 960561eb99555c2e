#include "core/audio/QualityGate.h"

namespace quendal::QualityGate {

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
    if (speechAboveNoise < t.minSNRDB)
        return RecordingQuality::tooNoisy;
    // Echo smears one sound into the next as noise does.
    if (m.fastestFallDB < t.minFastestFallDB)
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
