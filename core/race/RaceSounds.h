#pragma once
// The race's nine short effects, synthesised as sums of sine partials with a 12 ms fade-in and a
// linear fade-out, as 16 kHz mono samples in -1…1; each is made on its first request and kept
// for the life of the process. UI thread only (the cache has no lock).
#include <span>
#include <string_view>
#include <vector>

namespace quendal {

enum class RaceSoundEffect { horn, right, wrong, finish, fanfare, fanfareShort, tick, go, pop };

namespace RaceSounds {

inline constexpr int kSampleRate = 16000;
inline constexpr double kAttackSeconds = 0.012;

struct Partial {
    double frequency = 0; // Hz
    double weight = 1;
};

// One tone of `sampleCount` samples: attack × release × (Σ w·sin(2πft)) / divisor × gain,
// computed in single precision; the release fades linearly over the last `release` seconds.
std::vector<float> tone(int sampleCount, double release, std::span<const Partial> partials, double divisor, double gain);

// The effect's case name ("horn", "fanfareShort" …), also its cache key.
std::string_view name(RaceSoundEffect effect);
// Synthesises the effect anew.
std::vector<float> synthesize(RaceSoundEffect effect);
// The cached samples of the effect, synthesised on the first request.
const std::vector<float> &samples(RaceSoundEffect effect);
// How many effects have been synthesised into the cache so far.
int synthesisCount();

} // namespace RaceSounds
} // namespace quendal
