#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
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
