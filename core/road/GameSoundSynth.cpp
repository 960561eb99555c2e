/*
 * Renders the effects as buffers of float samples. synthesize picks a table of notes by kind,
 * tones adds the notes into one buffer, whoosh filters seeded noise, and mix lays one buffer over
 * another. No state outlives a call. Nothing limits the sums, so the gains in the tables must
 * leave headroom where notes overlap.
 */
#include "core/road/GameSoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quendal::GameSoundSynth {

namespace {

constexpr double kPi = std::numbers::pi;

// The whole part of a product of seconds and a rate: 1.2 ÷ 0.02 or 0.77 × 44100 land a hair
// below the whole number in binary, and the count must not lose a sample or a step for it.
long long wholePart(double x) { return static_cast<long long>(std::floor(x + 1e-7)); }

// Lets the tables be written as braced lists, which a span does not take directly. The list's
// array lives until the caller's full expression ends, so the span stays valid while tones reads
// it.
std::vector<float> effectTones(std::initializer_list<Note> notes, double rate, double gain, double harmonic = 0.18,
                               double attack = 0.008)
{
    return tones(std::span<const Note>(notes.begin(), notes.size()), rate, gain, harmonic, attack);
}

} // namespace

std::vector<float> tones(std::span<const Note> notes, double sampleRate, double gain, double harmonic, double attack)
{
    double end = 0;
    for (const Note &note : notes)
        end = std::max(end, note.start + note.duration);
    // The last note of the go chime ends at 0.10 + 0.26 = 0.36 s, which at 44100 gives 15876 + 1
    // samples. Without notes the result is one silent sample.
    const auto length = static_cast<std::size_t>(notes.empty() ? 1 : wholePart(end * sampleRate) + 1);
    std::vector<float> samples(length, 0.0f);
    const auto g = static_cast<float>(gain);
    for (const Note &note : notes) {
        const long long first = wholePart(note.start * sampleRate);
        const long long n = wholePart(note.duration * sampleRate);
        for (long long j = 0; j < n; ++j) {
            const long long i = first + j;
            // A note with a negative start loses its head instead of writing before the buffer; j
            // still counts, so the rest keeps its place in the envelope.
            if (i < 0 || i >= static_cast<long long>(length))
                continue;
            const double t = static_cast<double>(j) / sampleRate;
            // A linear rise, a decay to e^-5 (about 0.7 %) and a factor that reaches 0 at the
            // note's end, so that it stops without a click. Halfway that last factor is still 1 -
            // 1/64. The attack must be above 0, as it divides here.
            const double envelope = std::min(t / attack, 1.0) * std::exp(-5.0 * t / note.duration)
                                    * (1.0 - std::pow(t / note.duration, 6.0));
            const double wave = std::sin(2.0 * kPi * note.frequency * t) + harmonic * std::sin(4.0 * kPi * note.frequency * t);
            samples[static_cast<std::size_t>(i)] += static_cast<float>(wave * envelope) * g;
        }
    }
    return samples;
}

std::vector<float> whoosh(double duration, double sampleRate, double gain)
{
    // A negative duration gives an empty buffer, and with no samples the division by n is never
    // reached.
    const long long count = std::max(0LL, wholePart(duration * sampleRate));
    std::vector<float> samples(static_cast<std::size_t>(count), 0.0f);
    const double n = static_cast<double>(count);
    std::uint32_t state = 24681;
    float b0 = 0, b1 = 0, b2 = 0;
    float c0 = 0, c2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const auto g = static_cast<float>(gain);
    for (long long i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // Read as signed and divided by 2^31, the state becomes noise between -1 and 1.
        state = state * 1664525u + 1013904223u;
        const float w = static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f;
        // Three leaky sums with long, middle and short memory, plus a little raw noise,
        // approximate a pink spectrum.
        b0 = 0.99765f * b0 + 0.0990460f * w;
        b1 = 0.963f * b1 + 0.2965164f * w;
        b2 = 0.57f * b2 + 1.0526913f * w;
        const float x = (b0 + b1 + b2 + 0.1848f * w) * 0.2f;
        const double phase = std::sin(kPi * static_cast<double>(i) / n);
        // The filter is retuned every 32 samples to save the trigonometry in between. Sample 0
        // qualifies, so the coefficients are set before their first use; the centre runs from 350
        // Hz to 1100 Hz and back.
        if (i % 32 == 0) {
            // A band-pass of 0 dB peak and quality 2.2 whose centre sweeps up and back down.
            const double centre = phase * 750.0 + 350.0;
            const auto w0 = static_cast<float>(2.0 * kPi * centre / sampleRate);
            const float alpha = std::sin(w0) / 4.4f;
            c0 = alpha / (1 + alpha);
            c2 = -alpha / (1 + alpha);
            a1 = -2 * std::cos(w0) / (1 + alpha);
            a2 = (1 - alpha) / (1 + alpha);
        }
        // This band-pass has no term for x1; it is kept because it becomes x2 on the next sample.
        // The older values must be shifted first.
        const float y = c0 * x + c2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        // A phase rounded below 0 would make the fractional power NaN, hence the floor.
        const float envelope = std::pow(static_cast<float>(std::max(phase, 0.0)), 1.6f);
        samples[static_cast<std::size_t>(i)] = y * envelope * g * 4.0f;
    }
    return samples;
}

void mix(std::vector<float> &into, std::span<const float> other)
{
    if (into.size() < other.size())
        into.resize(other.size(), 0.0f);
    for (std::size_t i = 0; i < other.size(); ++i)
        into[i] += other[i];
}

std::vector<float> synthesize(GameSoundEffect effect, double rate)
{
    using Kind = GameSoundEffect::Kind;
    switch (effect.kind) {
    case Kind::open:
        return effectTones({{1046.5, 0, 0.30}, {1318.5, 0.11, 0.32}, {1568.0, 0.22, 0.55}}, rate, 0.13);
    case Kind::blocked: {
        auto low = effectTones({{146.8, 0, 0.28}, {110.0, 0.02, 0.32}}, rate, 0.16, 0.35, 0.012);
        mix(low, effectTones({{659.3, 0.05, 0.14}, {622.3, 0.17, 0.22}}, rate, 0.05));
        return low;
    }
    case Kind::go: {
        auto chime = effectTones({{659.3, 0, 0.16}, {784.0, 0.10, 0.26}}, rate, 0.10);
        // The whoosh of 0.55 s outlasts the chime of 0.36 s, so mix lengthens the buffer.
        mix(chime, whoosh(0.55, rate, 0.028));
        return chime;
    }
    case Kind::turn:
        return effectTones({{880.0, 0, 0.18}}, rate, 0.08);
    case Kind::heart:
        return effectTones({{784.0, 0, 0.22}, {587.3, 0.16, 0.38}}, rate, 0.11);
    case Kind::finish:
        return effectTones({{523.3, 0, 0.26}, {659.3, 0.13, 0.26}, {784.0, 0.26, 0.26}, {1046.5, 0.39, 0.80}}, rate, 0.13);
    case Kind::button:
        return effectTones({{1568.0, 0, 0.05}}, rate, 0.05);
    case Kind::star: {
        constexpr double kRoots[] = {1046.5, 1318.5, 1568.0};
        // The clamp keeps the index within 0 … 2; three stars sound 1568 Hz with a second note an
        // octave up at 3136 Hz.
        const double f = kRoots[effect.clampedStars() - 1];
        return effectTones({{f, 0, 0.32}, {2 * f, 0.02, 0.22}}, rate, 0.09, 0.25);
    }
    }
    return {};
}

int fadeSteps(double seconds)
{
    // NaN and infinity must be caught before the conversion to an integer, which is undefined for
    // them.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 1;
    // 1.2 s gives 60 steps and 0.01 s gives 1.
    return static_cast<int>(std::clamp<long long>(wholePart(seconds / kFadeStepSeconds), 1, 1 << 20));
}

} // namespace quendal::GameSoundSynth
