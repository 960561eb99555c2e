#pragma once
// What the analysis found in one take; the quality gate judges it.

namespace quendal {

struct AudioMeasurement {
    double duration = 0;            // seconds: sample count / sample rate
    double peakDBFS = -120;         // level of the largest absolute sample
    double clippedRatio = 0;        // share of samples at 0.99 or more (0 … 1)
    double noiseFloorDBFS = -120;   // mean level of the quietest fifth of the frames
    double noiseSpreadDB = 0;       // standard deviation of those frames' levels: tenths of a dB for
                                    // a steady background (hum, a fan), dBs for voices or clatter
    double speechLevelDBFS = -120;  // mean level of the loudest fifth, at most half a second of frames
    double speechRatio = 0;         // share of frames judged active (0 … 1)
    double activeSeconds = 0;       // active frames × frame length / sample rate
    double fastestFallDB = 0;       // largest fall of the frame level within 100 ms, the quiet
                                    // frames counted at the noise floor; an echoing room keeps it small
    bool startsAbruptly = false;    // speech was already loud in the first frame
    bool endsAbruptly = false;      // speech was still going within the last three frames

    bool operator==(const AudioMeasurement &) const = default;
};

} // namespace quendal
