#pragma once
// Takes for the quality gate, from steady levels: a word said in a quiet room passes it, the
// same word over a loud hum or clipped does not. 16 kHz mono.
#include <cmath>
#include <vector>

namespace quendal::testing {

inline constexpr double kRoomDBFS = -60;
inline constexpr double kSpeechDBFS = -20;

inline std::vector<float> steadyLevel(double levelDBFS, double seconds)
{
    return std::vector<float>(static_cast<std::size_t>(std::llround(seconds * 16000)),
                              static_cast<float>(std::pow(10.0, levelDBFS / 20)));
}

// Room, `seconds` of speech and room again, 0.3 s each side.
inline std::vector<float> spokenTake(double seconds, double speechDBFS = kSpeechDBFS, double roomDBFS = kRoomDBFS)
{
    std::vector<float> take = steadyLevel(roomDBFS, 0.3);
    const std::vector<float> speech = steadyLevel(speechDBFS, seconds);
    take.insert(take.end(), speech.begin(), speech.end());
    const std::vector<float> after = steadyLevel(roomDBFS, 0.3);
    take.insert(take.end(), after.begin(), after.end());
    return take;
}

} // namespace quendal::testing
