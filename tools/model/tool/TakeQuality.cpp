/*
 * Reads length-prefixed takes one after another, measures each and writes its row before reading
 * the next. The sample buffer is reused, so memory follows the largest take and not the stream,
 * and rows already written stay when a later take is cut short.
 */
#include "TakeQuality.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/audio/AudioAnalysis.h"
#include "core/audio/QualityGate.h"

namespace quendal::tools {

void writeTakeQuality(std::istream &takes, std::ostream &out)
{
    std::vector<float> samples;
    std::uint32_t count = 0;
    while (takes.read(reinterpret_cast<char *>(&count), sizeof count)) {
        samples.resize(count);
        if (!takes.read(reinterpret_cast<char *>(samples.data()), static_cast<std::streamsize>(count * sizeof(float))))
            throw std::runtime_error("takes: the stream ends inside a take");
        const AudioMeasurement m = AudioAnalysis::measure(samples);
        out << nlohmann::json{{"verdict", caseName(QualityGate::evaluate(m))},
                              {"duration", m.duration},
                              {"peakDBFS", m.peakDBFS},
                              {"clippedRatio", m.clippedRatio},
                              {"noiseFloorDBFS", m.noiseFloorDBFS},
                              {"noiseSpreadDB", m.noiseSpreadDB},
                              {"speechLevelDBFS", m.speechLevelDBFS},
                              {"speechRatio", m.speechRatio},
                              {"activeSeconds", m.activeSeconds},
                              {"fastestFallDB", m.fastestFallDB}}
                   .dump()
            << '\n';
    }
    // The loop also ends on a partial length. gcount() still holds that last read's bytes: 0 at a
    // proper end, 1 to 3 when the count itself was cut off.
    if (takes.gcount() != 0)
        throw std::runtime_error("takes: the stream ends inside a take's length");
}

} // namespace quendal::tools
