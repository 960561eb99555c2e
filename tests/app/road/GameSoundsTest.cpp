// The road's effects and ambience against a fake output that renders on demand, in virtual time.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/WavFile.h"
#include "app/road/scene/GameSounds.h"
#include "core/road/GameSoundSynth.h"
#include "core/road/Zone.h"
#include "support/FakeAudioOutput.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;
using Kind = GameSoundEffect::Kind;

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
    TempAppEnvironment env;
    QString resources = env.redirectResources();
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    GameSounds sounds{output, env.time()};

    void writeSound(const QString &file, const std::vector<float> &samples, int rate)
    {
        WavFile::write(resources + QLatin1Char('/') + file, samples, rate);
    }
    void writeBytes(const QString &file, const QByteArray &bytes)
    {
        ASSERT_TRUE(TempAppEnvironment::writeFileAt(resources + QLatin1Char('/') + file, bytes));
    }
    void advance(int ms) { env.time().advance(std::chrono::milliseconds(ms)); }
    // The first `count` samples of an effect as the output plays it (main volume 0.7), then
    // silence up to `total`.
    static std::vector<float> heard(GameSoundEffect effect, std::size_t count, std::size_t total)
    {
        auto samples = GameSoundSynth::synthesize(effect);
        samples.resize(std::min(count, samples.size()));
        for (float &s : samples)
            s *= SoundMixer::kMainVolume;
        samples.resize(total, 0.0f);
        return samples;
    }
    // Ambience on at full level, with two constant loops of different loudness.
    void prepareAmbience()
    {
        writeSound("amb-lake.wav", std::vector<float>(2205, 0.4f), 22050);
        writeSound("amb-city.wav", std::vector<float>(2205, 0.2f), 22050);
        sounds.setAmbienceEnabled(true);
        sounds.setAmbienceLevel(1.0f);
    }
};

} // namespace

TEST_F(GameSoundsTest, EffectsAreSynthesisedWithoutFilesAndCutEachOffOnOnePlayer)
{
    EXPECT_EQ(output->starts, 0); // lazily: nothing until a sound needs it
    sounds.play(GameSoundEffect::of(Kind::turn));
    EXPECT_EQ(output->starts, 1);
    EXPECT_EQ(output->sampleRate(), 44100);
    EXPECT_EQ(output->pull(1000), heard(GameSoundEffect::of(Kind::turn), 1000, 1000));

    sounds.play(GameSoundEffect::of(Kind::button));
    EXPECT_EQ(output->pull(3000), heard(GameSoundEffect::of(Kind::button), 3000, 3000));

    sounds.play(GameSoundEffect::star(9));
    EXPECT_EQ(output->pull(15000), heard(GameSoundEffect::star(3), 15000, 15000));
    EXPECT_TRUE(sounds.isCached(GameSoundEffect::star(9)));
    EXPECT_FALSE(sounds.isCached(GameSoundEffect::star(3))); // cached by its own value
    EXPECT_EQ(output->starts, 1);
}

TEST_F(GameSoundsTest, AnEffectFileWinsAndAnUnusableOneFallsBackToSynthesis)
{
    writeSound("sfx-turn.wav", std::vector<float>(1000, 0.5f), 44100);
    sounds.play(GameSoundEffect::of(Kind::turn));
    auto played = output->pull(1200);
    EXPECT_TRUE(std::all_of(played.begin(), played.begin() + 1000, [](float v) { return v == 0.5f * 0.7f; }));
    EXPECT_TRUE(std::all_of(played.begin() + 1000, played.end(), [](float v) { return v == 0.0f; }));

    // A file at another rate is converted: 1000 samples at 22,050 Hz last 2000 at 44,100.
    writeSound("sfx-heart.wav", std::vector<float>(1000, 0.5f), 22050);
    sounds.play(GameSoundEffect::of(Kind::heart));
    played = output->pull(2400);
    EXPECT_NEAR(played[1000], 0.35f, 0.01f);
    EXPECT_EQ(played[2100], 0.0f);

    // The first name that exists is the one used, even when it does not decode.
    writeBytes("sfx-open.caf", "not a sound");
    writeSound("sfx-open.wav", std::vector<float>(1000, 0.5f), 44100);
    writeBytes("sfx-go.wav", {});
    for (const auto effect : {GameSoundEffect::of(Kind::open), GameSoundEffect::of(Kind::go)}) {
        SCOPED_TRACE(effect.assetName());
        sounds.play(effect);
        EXPECT_EQ(output->pull(2000), heard(effect, 2000, 2000));
    }
}

TEST_F(GameSoundsTest, EffectsOffNeitherPlayNorLoad)
{
    sounds.setEnabled(false);
    sounds.play(GameSoundEffect::of(Kind::finish));
    EXPECT_EQ(output->starts, 0);
    EXPECT_FALSE(sounds.isCached(GameSoundEffect::of(Kind::finish)));
}

TEST_F(GameSoundsTest, AnOutputThatWillNotStartIsLoggedAndTriedAgain)
{
    prepareAmbience();
    output->refuses = true;
    sounds.play(GameSoundEffect::of(Kind::open));
    sounds.playAmbience("amb-lake");
    EXPECT_EQ(sounds.currentLoop(), std::nullopt);
    EXPECT_TRUE(sounds.isCached(GameSoundEffect::of(Kind::open)));
    const QString line = "sounds: engine start failed: the audio output did not start";
    EXPECT_EQ(env.logLines(), QStringList({line, line}));

    output->refuses = false;
    sounds.play(GameSoundEffect::of(Kind::open));
    EXPECT_EQ(output->starts, 1);
    EXPECT_EQ(output->pull(500), heard(GameSoundEffect::of(Kind::open), 500, 500));
    EXPECT_EQ(env.logLines().size(), 2);
}

TEST_F(GameSoundsTest, AmbienceLoopsCrossfadeAndTheSameLoopStartsOnce)
{
    prepareAmbience();
    sounds.playAmbience("amb-lake");
    EXPECT_EQ(sounds.currentLoop(), "amb-lake");
    EXPECT_EQ(sounds.activeAmbience(), SoundPlayer::ambienceA);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.0f);
    advance(600);
    EXPECT_NEAR(sounds.volume(SoundPlayer::ambienceA), 0.275f, 1e-6f);

    // Asking again changes nothing: the fade goes on and ends on time.
    sounds.playAmbience("amb-lake");
    advance(600);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.55f);
    auto played = output->pull(4410);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](float v) { return std::fabs(v - 0.4f * 0.55f * 0.7f) < 1e-6f; }));

    sounds.playAmbience("amb-city");
    EXPECT_EQ(sounds.activeAmbience(), SoundPlayer::ambienceB);
    advance(600);
    EXPECT_NEAR(sounds.volume(SoundPlayer::ambienceA), 0.275f, 1e-6f);
    EXPECT_NEAR(sounds.volume(SoundPlayer::ambienceB), 0.275f, 1e-6f);
    EXPECT_TRUE(sounds.isPlaying(SoundPlayer::ambienceA));
    advance(600);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.0f);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceB), 0.55f);
    EXPECT_FALSE(sounds.isPlaying(SoundPlayer::ambienceA)); // stopped at the end of the fade
    played = output->pull(100);
    EXPECT_NEAR(played[50], 0.2f * 0.55f * 0.7f, 1e-6f);

    // A missing loop changes nothing.
    sounds.playAmbience("amb-none");
    EXPECT_EQ(sounds.currentLoop(), "amb-city");

    sounds.stop();
    EXPECT_EQ(sounds.currentLoop(), std::nullopt);
    EXPECT_EQ(sounds.activeAmbience(), std::nullopt);
    EXPECT_FALSE(sounds.isPlaying(SoundPlayer::ambienceB));
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceB), 0.0f);
    EXPECT_TRUE(output->isRunning()); // the output keeps running
    sounds.playAmbience("amb-city");  // after a stop the same loop starts again
    EXPECT_EQ(sounds.currentLoop(), "amb-city");
    EXPECT_TRUE(sounds.isPlaying(SoundPlayer::ambienceA));
    EXPECT_EQ(output->starts, 1);
}

TEST_F(GameSoundsTest, AmbienceOffStartsNothingAndFadesBothPlayersOut)
{
    writeSound("amb-lake.wav", std::vector<float>(2205, 0.4f), 22050);
    sounds.playAmbience("amb-lake"); // off at creation
    EXPECT_EQ(sounds.currentLoop(), std::nullopt);
    EXPECT_EQ(output->starts, 0);

    sounds.setAmbienceEnabled(true);
    sounds.setAmbienceLevel(1.0f);
    sounds.playAmbience("amb-none");
    EXPECT_EQ(output->starts, 0); // no file: no ambience, no output
    sounds.playAmbience("amb-lake");
    advance(1200);
    sounds.setAmbienceEnabled(false);
    sounds.fadeAmbience(0.3);
    advance(300);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.0f);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceB), 0.0f);
}

TEST_F(GameSoundsTest, FadesStepEvery20MillisecondsFromWhereTheyStand)
{
    prepareAmbience();
    sounds.setAmbienceLevel(0.5f);
    sounds.playAmbience("amb-lake");
    advance(1200);
    EXPECT_FLOAT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.275f);

    // 0.35 s: 17 steps, the last after 0.34 s.
    sounds.setAmbienceLevel(1.0f);
    sounds.fadeAmbience(0.35);
    advance(20);
    EXPECT_FLOAT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.275f + 0.275f / 17);
    advance(300);
    EXPECT_LT(sounds.volume(SoundPlayer::ambienceA), 0.55f);
    advance(20);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.55f);

    // 0.01 s and 0 s: one step after 0.02 s.
    for (const double seconds : {0.01, 0.0}) {
        sounds.setAmbienceLevel(seconds == 0 ? 1.0f : 0.0f);
        const float before = sounds.volume(SoundPlayer::ambienceA);
        sounds.fadeAmbience(seconds);
        advance(19);
        EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), before);
        advance(1);
        EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), sounds.ambienceLevel() * 0.55f);
    }

    // A new fade cancels the running one and starts from the volume reached.
    sounds.setAmbienceLevel(0.0f);
    sounds.fadeAmbience(1.2);
    advance(600);
    const float reached = sounds.volume(SoundPlayer::ambienceA);
    EXPECT_NEAR(reached, 0.275f, 1e-6f);
    sounds.setAmbienceLevel(1.0f);
    sounds.fadeAmbience(0.1);
    advance(20);
    EXPECT_FLOAT_EQ(sounds.volume(SoundPlayer::ambienceA), reached + (0.55f - reached) / 5);
    advance(80);
    EXPECT_EQ(sounds.volume(SoundPlayer::ambienceA), 0.55f);
    EXPECT_EQ(env.time().pendingJobs(), 0);
}

// The loops the app carries, one per scenery zone: found under the name the road asks for,
// a few seconds long, quiet under speech, and repeating without a click where the end runs
// into the start.
TEST(GameSoundsLoops, EveryZoneHasAQuietSeamlessLoopAmongTheResources)
{
    for (const Zone::Kind zone : kAllZoneKinds) {
        const QString name = QStringLiteral("amb-") + QString::fromUtf8(rawValue(zone));
        SCOPED_TRACE(name.toStdString());
        const GameSounds::Samples loop = GameSounds::loadBuffer(name, GameSounds::kAmbienceRate);
        ASSERT_TRUE(loop);
        const std::vector<float> &x = *loop;
        const double seconds = double(x.size()) / GameSounds::kAmbienceRate;
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 8.0);
        double sum = 0, energy = 0, peak = 0;
        std::vector<float> steps;
        for (std::size_t i = 0; i < x.size(); ++i) {
            sum += x[i];
            energy += double(x[i]) * x[i];
            peak = std::max(peak, double(std::fabs(x[i])));
            if (i > 0)
                steps.push_back(std::fabs(x[i] - x[i - 1]));
        }
        const double rmsDb = 10 * std::log10(energy / double(x.size()));
        EXPECT_GT(rmsDb, -36.0) << "audible";
        EXPECT_LT(rmsDb, -24.0) << "quiet";
        EXPECT_LT(peak, 0.3);
        EXPECT_LT(std::fabs(sum / double(x.size())), 1e-3) << "no offset";
        // The jump from the last sample to the first is one like those inside the loop.
        std::sort(steps.begin(), steps.end());
        EXPECT_LE(std::fabs(x.front() - x.back()), steps[steps.size() * 999 / 1000]);
    }
}
