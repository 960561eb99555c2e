#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/AudioAnalysis.h"
#include "core/audio/QualityGate.h"
#include "core/audio/SpeechTrigger.h"
#include "tests/core/audio/Signals.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testsignals;

namespace {

std::uint32_t littleEndian(const std::string &bytes, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return v;
}

// Reads a mono 16-bit PCM WAVE file at 16 kHz, the form of the speech fixtures.
std::vector<float> readFixture(const std::string &name)
{
    const std::string path = std::string(QUENDAL_TEST_DATA_DIR) + "/audio/" + name;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a WAVE file");
    bool formatSeen = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (littleEndian(bytes, body, 2) != 1 || littleEndian(bytes, body + 2, 2) != 1
                || littleEndian(bytes, body + 4, 4) != kRate || littleEndian(bytes, body + 14, 2) != 16)
                throw std::runtime_error(path + ": expected 16-bit PCM, mono, 16 kHz");
            formatSeen = true;
        } else if (id == "data" && formatSeen) {
            std::vector<float> samples;
            for (std::size_t i = body; i + 1 < body + size && i + 1 < bytes.size(); i += 2)
                samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, i, 2)) / 32768.0F);
            return samples;
        }
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + ": no audio data");
}

// "Guten Morgen" as espeak-ng says it in German (tests/data/audio/make_guten_morgen.py).
const std::vector<float> &word()
{
    static const std::vector<float> samples = readFixture("guten_morgen_16k.wav");
    return samples;
}

// The word with half a second of a quiet room (−60 dBFS) on both sides, as a learner records it.
std::vector<float> wordInQuietRoom()
{
    std::vector<float> take(8000, 0.0F);
    take.insert(take.end(), word().begin(), word().end());
    take.insert(take.end(), 8000, 0.0F);
    Noise(3).addTo(take, 0.0017); // uniform: RMS about −60 dBFS
    return take;
}

// Mean square of the word's samples above 1 % of its peak: the power of its speech.
double speechPower()
{
    double peak = 0, sum = 0;
    for (float v : word())
        peak = std::max(peak, std::fabs(double(v)));
    std::size_t count = 0;
    for (float v : word())
        if (std::fabs(double(v)) > 0.01 * peak) {
            sum += double(v) * v;
            ++count;
        }
    return sum / double(count);
}

// The word in a quiet room with four other voices (the word itself, shifted) talking all through
// the take, `snrDb` under its speech.
std::vector<float> wordInBabble(double snrDb)
{
    auto take = wordInQuietRoom();
    const auto &voice = word();
    std::vector<double> babble(take.size(), 0.0);
    for (std::size_t talker = 0; talker < 4; ++talker) {
        const std::size_t shift = (talker * 2 + 1) * voice.size() / 9;
        for (std::size_t i = 0; i < take.size(); ++i)
            babble[i] += voice[(i + shift) % voice.size()];
    }
    double power = 0;
    for (double b : babble)
        power += b * b;
    const double gain = std::sqrt(speechPower() / std::pow(10.0, snrDb / 10) / (power / double(babble.size())));
    for (std::size_t i = 0; i < take.size(); ++i)
        take[i] += static_cast<float>(gain * babble[i]);
    return take;
}

// The word in a quiet room with a steady background `snrDb` under its speech: mains hum (50 Hz
// and odd harmonics) or the broad rush of a fan.
enum class Steady { hum, fan };
std::vector<float> wordWithSteadyNoise(Steady kind, double snrDb)
{
    auto take = wordInQuietRoom();
    std::vector<double> noise(take.size());
    Noise rush(23);
    double smooth = 0;
    for (std::size_t i = 0; i < noise.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (kind == Steady::hum) {
            for (const auto &[k, w] : {std::pair{1, 1.0}, {3, 0.5}, {5, 0.3}, {7, 0.2}})
                noise[i] += w * std::sin(2 * std::numbers::pi * 50 * k * t + 0.7 * k);
        } else {
            smooth += 0.3 * (rush.next(1.0) - smooth); // most of its power under 2 kHz
            noise[i] = smooth;
        }
    }
    double power = 0;
    for (double v : noise)
        power += v * v;
    const double gain = std::sqrt(speechPower() / std::pow(10.0, snrDb / 10) / (power / double(noise.size())));
    for (std::size_t i = 0; i < take.size(); ++i)
        take[i] += static_cast<float>(gain * noise[i]);
    return take;
}

// The word spoken `overDb` louder than the converter takes: clipped at full scale.
std::vector<float> wordClipped(double overDb)
{
    auto take = wordInQuietRoom();
    const auto gain = static_cast<float>(std::pow(10.0, overDb / 20) / *std::max_element(take.begin(), take.end()));
    for (float &v : take)
        v = std::clamp(v * gain, -1.0F, 1.0F);
    return take;
}

// The word in a room with a reverberation time of `rt60`: the direct sound and a tail of noise
// that dies away by 60 dB in that time (one reflection every 16 samples keeps the test quick).
std::vector<float> wordInEchoingRoom(double rt60)
{
    const auto dry = wordInQuietRoom();
    std::vector<std::pair<std::size_t, double>> reflections{{0, 0.5}};
    Noise noise(17);
    for (std::size_t at = 16; at < static_cast<std::size_t>(rt60 * kRate); at += 16)
        reflections.emplace_back(at, 0.35 * noise.next(1.0) * std::exp(-6.9 * double(at) / (rt60 * kRate)));
    std::vector<float> wet(dry.size(), 0.0F);
    for (std::size_t i = 0; i < dry.size(); ++i)
        for (const auto &[delay, gain] : reflections)
            if (i + delay < wet.size())
                wet[i + delay] += static_cast<float>(gain * dry[i]);
    return wet;
}

} // namespace

TEST(RealSpeech, SpokenWordPassesTheGate)
{
    ASSERT_NEAR(word().size() / double(kRate), 0.94, 0.01);

    const auto bare = AudioAnalysis::measure(word(), kRate);
    EXPECT_EQ(QualityGate::evaluate(bare, QualityThresholds::standard()), RecordingQuality::ok);
    // The synthetic voice starts on the very first sample and trails off in silence.
    EXPECT_EQ(QualityGate::warnings(bare), std::vector<RecordingQuality>{RecordingQuality::cutOffStart});

    const auto m = AudioAnalysis::measure(wordInQuietRoom(), kRate);
    EXPECT_EQ(QualityGate::evaluate(m, QualityThresholds::standard()), RecordingQuality::ok);
    EXPECT_TRUE(QualityGate::warnings(m).empty());
    EXPECT_NEAR(m.noiseFloorDBFS, -60, 2);
    EXPECT_GT(m.speechLevelDBFS, -25);
    EXPECT_GT(m.activeSeconds, 0.4);
    EXPECT_LT(m.activeSeconds, 0.94);
    EXPECT_EQ(m.clippedRatio, 0.0);
}

TEST(RealSpeech, SameWordBuriedInLoudNoiseFails)
{
    auto take = wordInQuietRoom();
    Noise(11).addTo(take, 0.35); // uniform: RMS about −14 dBFS, near the voice itself
    const auto m = AudioAnalysis::measure(take, kRate);
    EXPECT_EQ(QualityGate::evaluate(m, QualityThresholds::standard()), RecordingQuality::tooNoisy);
    EXPECT_GT(m.noiseFloorDBFS, -20);
}

// Takes the phoneme model cannot judge (tools/model/README.md) are refused before it is asked;
// those it judges well pass.
TEST(RealSpeech, GateRefusesWhatTheModelCannotJudge)
{
    struct Case {
        const char *name;
        std::vector<float> take;
        RecordingQuality expected;
    };
    const std::vector<Case> cases{
        {"babble 20 dB under the word", wordInBabble(20), RecordingQuality::ok},
        {"babble 10 dB under the word", wordInBabble(10), RecordingQuality::tooNoisy},
        {"babble as loud as the word", wordInBabble(0), RecordingQuality::tooNoisy},
        {"babble 5 dB under the word", wordInBabble(5), RecordingQuality::tooNoisy},
        {"clipped by 14 dB", wordClipped(14), RecordingQuality::tooLoud},
        {"peaks just at full scale", wordClipped(0), RecordingQuality::ok},
        {"a small room (RT60 0.3 s)", wordInEchoingRoom(0.3), RecordingQuality::ok},
        {"a reverberant room (RT60 0.8 s)", wordInEchoingRoom(0.8), RecordingQuality::tooNoisy},
        {"an echoing hall (RT60 1 s)", wordInEchoingRoom(1.0), RecordingQuality::tooNoisy},
        {"mains hum 15 dB under the word", wordWithSteadyNoise(Steady::hum, 15), RecordingQuality::ok},
        {"mains hum 5 dB under the word", wordWithSteadyNoise(Steady::hum, 5), RecordingQuality::tooNoisy},
        {"a fan 15 dB under the word", wordWithSteadyNoise(Steady::fan, 15), RecordingQuality::ok},
        {"a fan 5 dB under the word", wordWithSteadyNoise(Steady::fan, 5), RecordingQuality::tooNoisy},
    };
    for (const auto &c : cases) {
        const auto m = AudioAnalysis::measure(c.take, kRate);
        EXPECT_EQ(QualityGate::evaluate(m, QualityThresholds::standard()), c.expected)
            << c.name << ": speech " << m.speechLevelDBFS << " dBFS over a floor of " << m.noiseFloorDBFS
            << " (spread " << m.noiseSpreadDB << " dB), active " << m.activeSeconds << " s, clipped " << m.clippedRatio
            << ", fastest fall " << m.fastestFallDB << " dB";
    }
}

// Hands-free: the levels of 20 ms chunks go to the trigger as they arrive; the span it reports
// holds the word and stays inside the take.
TEST(RealSpeech, TriggerFindsTheWord)
{
    const auto take = wordInQuietRoom();
    SpeechTrigger trigger;
    std::optional<double> startedAt;
    std::optional<SpeechTrigger::Range> span;
    double lastTime = 0;
    for (std::size_t chunk = 0; (chunk + 1) * kFrame <= take.size() && !trigger.done; ++chunk) {
        double sum = 0;
        for (std::size_t i = chunk * kFrame; i < (chunk + 1) * kFrame; ++i)
            sum += double(take[i]) * take[i];
        lastTime = double((chunk + 1) * kFrame) / kRate; // the chunk has arrived in full
        if (lastTime < 0.1)
            continue;
        const auto e = trigger.process(AudioAnalysis::levelDBFS(std::sqrt(sum / kFrame)), lastTime);
        if (e.kind == SpeechTrigger::Event::Kind::started)
            startedAt = lastTime;
        if (e.kind == SpeechTrigger::Event::Kind::finished)
            span = e.range;
    }
    ASSERT_TRUE(startedAt);
    ASSERT_TRUE(span);
    EXPECT_NEAR(*trigger.speechStart, 0.52, 0.03); // the word begins at 0.5 s
    EXPECT_NEAR(span->lower, *trigger.speechStart - 0.25, 1e-9);
    EXPECT_LE(span->upper, lastTime);
    EXPECT_GT(span->upper, 0.5 + 0.6); // the last loud syllable ends about 0.64 s into the word
    EXPECT_LT(span->upper, 0.5 + 0.94 + 0.3);
}
