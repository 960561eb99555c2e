/*
 * Builds the race's effects as vectors of samples by adding up sines. samples() is the caching way
 * in: it looks an effect up by its name and, on a miss, counts it and has synthesize() build it.
 * synthesize() appends tones and silences in playing order, and tone() shapes a weighted sum of
 * partials with a fade at both ends. The cache and the counter are function-local statics, so
 * later calls see what earlier ones left.
 */
#include "core/race/RaceSounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace quendal::RaceSounds {
namespace {

using Partials = std::vector<Partial>;

// f, 2f and 3f weighted 1, 0.35 and 0.15, for each of the frequencies.
Partials threePartials(std::initializer_list<double> frequencies)
{
    Partials out;
    for (double f : frequencies) {
        out.push_back({f, 1.0});
        out.push_back({2 * f, 0.35});
        out.push_back({3 * f, 0.15});
    }
    return out;
}

void append(std::vector<float> &into, const std::vector<float> &part) { into.insert(into.end(), part.begin(), part.end()); }

// The count is cast to an unsigned size, so it must not be negative.
void silence(std::vector<float> &into, int sampleCount) { into.insert(into.end(), static_cast<std::size_t>(sampleCount), 0.0f); }

// Handed out by reference so that samples() can raise the count and synthesisCount() can read it.
int &synthesised()
{
    static int count = 0;
    return count;
}

} // namespace

std::vector<float> tone(int sampleCount, double release, std::span<const Partial> partials, double divisor, double gain)
{
    std::vector<float> out(static_cast<std::size_t>(std::max(sampleCount, 0)));
    const float duration = static_cast<float>(sampleCount) / kSampleRate;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Rises from 0 to 1 over the first 192 samples (0.012 s at 16 kHz), so a tone starts at
        // zero without a click.
        const float attack = std::min(t / static_cast<float>(kAttackSeconds), 1.0f);
        // With 3520 samples (0.22 s) and a release of 0.05 s the level holds at 1 until 0.17 s,
        // then falls towards 0. A release longer than the tone would start it below 1.
        const float fade = std::clamp((duration - t) / static_cast<float>(release), 0.0f, 1.0f);
        float wave = 0;
        for (const Partial &p : partials)
            wave += static_cast<float>(p.weight) * std::sin(twoPi * static_cast<float>(p.frequency) * t);
        // synthesize() passes the sum of the partials' weights as divisor, which keeps the wave
        // within -1…1 and makes the gain its upper bound: the horn's two notes weigh 2 × 1.5 = 3.
        wave /= static_cast<float>(divisor);
        out[i] = attack * fade * wave * static_cast<float>(gain);
    }
    return out;
}

std::string_view name(RaceSoundEffect effect)
{
    switch (effect) {
    case RaceSoundEffect::horn: return "horn";
    case RaceSoundEffect::right: return "right";
    case RaceSoundEffect::wrong: return "wrong";
    case RaceSoundEffect::finish: return "finish";
    case RaceSoundEffect::fanfare: return "fanfare";
    case RaceSoundEffect::fanfareShort: return "fanfareShort";
    case RaceSoundEffect::tick: return "tick";
    case RaceSoundEffect::go: return "go";
    case RaceSoundEffect::pop: return "pop";
    }
    return "pop";
}

std::vector<float> synthesize(RaceSoundEffect effect)
{
    std::vector<float> out;
    // The overtone's weight comes before its frequency: single(660, 0.2, 1320) is 660 Hz at weight
    // 1 plus 1320 Hz at 0.2.
    const auto single = [](double f, double w2, double f2) { return Partials{{f, 1.0}, {f2, w2}}; };
    switch (effect) {
    case RaceSoundEffect::horn: {
        const Partials honk = threePartials({370, 466});
        append(out, tone(3520, 0.05, honk, 3, 0.85));
        silence(out, 960);
        append(out, tone(5440, 0.12, honk, 3, 0.85));
        break;
    }
    case RaceSoundEffect::right:
        append(out, tone(1440, 0.08, single(660, 0.2, 1320), 1.2, 0.5));
        append(out, tone(2560, 0.08, single(880, 0.2, 1760), 1.2, 0.5));
        break;
    case RaceSoundEffect::wrong:
        append(out, tone(3520, 0.12, threePartials({200, 150}), 3, 0.4));
        break;
    case RaceSoundEffect::finish:
        for (double f : {523.0, 659.0, 784.0})
            append(out, tone(1600, 0.08, threePartials({f}), 1.5, 0.5));
        append(out, tone(4800, 0.08, threePartials({1047}), 1.5, 0.5));
        break;
    case RaceSoundEffect::fanfare:
        for (double f : {523.0, 659.0, 784.0})
            append(out, tone(2240, 0.08, threePartials({f}), 1.5, 0.5));
        append(out, tone(6720, 0.2, threePartials({1047}), 1.5, 0.5));
        silence(out, 800);
        append(out, tone(11200, 0.35, threePartials({784, 1047, 1319}), 4.5, 0.6));
        break;
    case RaceSoundEffect::fanfareShort:
        for (double f : {659.0, 784.0})
            append(out, tone(2240, 0.08, threePartials({f}), 1.5, 0.5));
        append(out, tone(6400, 0.2, threePartials({1047}), 1.5, 0.5));
        break;
    case RaceSoundEffect::tick:
        append(out, tone(1920, 0.08, single(880, 0.1, 1760), 1.1, 0.45));
        break;
    case RaceSoundEffect::go:
        append(out, tone(7200, 0.2, single(1319, 0.2, 2638), 1.2, 0.55));
        break;
    case RaceSoundEffect::pop: {
        const Partials p{{1200, 1.0}};
        append(out, tone(960, 0.04, p, 1, 0.35));
        break;
    }
    }
    return out;
}

const std::vector<float> &samples(RaceSoundEffect effect)
{
    // References handed out stay valid as the cache grows, because a std::map does not move its
    // entries. std::less<> allows the lookup by string_view without building a string.
    static std::map<std::string, std::vector<float>, std::less<>> cache;
    const std::string_view key = name(effect);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    ++synthesised();
    return cache.emplace(std::string(key), synthesize(effect)).first->second;
}

int synthesisCount() { return synthesised(); }

} // namespace quendal::RaceSounds
