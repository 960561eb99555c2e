// The road's effects through the real speaker path: Qt Multimedia into the test's own sound
// server, recorded back from the null sink's monitor.
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/audio/QtAudioOutput.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/time/Scheduler.h"
#include "app/road/scene/GameSounds.h"
#include "support/SoundServer.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/OutputCapture.h"

using namespace quendal;
using quendal::testing::SoundServer;

namespace {

// The real output, counting the frames the device has pulled: the test waits for the device,
// not for a guessed start-up time.
class CountedOutput : public AudioOutput {
public:
    bool start(int sampleRate, Render render) override
    {
        return m_output.start(sampleRate, [this, render = std::move(render)](float *out, int frames) {
            render(out, frames);
            m_pulled += frames;
        });
    }
    void pause() override { m_output.pause(); }
    bool resume() override { return m_output.resume(); }
    bool isRunning() const override { return m_output.isRunning(); }
    bool isStarted() const override { return m_output.isStarted(); }
    int sampleRate() const override { return m_output.sampleRate(); }
    int bufferMilliseconds() const { return m_output.bufferMilliseconds(); }
    long long pulled() const { return m_pulled.load(); }

private:
    QtAudioOutput m_output;
    std::atomic<long long> m_pulled{0};
};

} // namespace

TEST(GameSoundsSoundServer, ASynthesisedEffectArrivesAtTheOutput)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir dir;
    AppPaths::setResourceRoot(dir.path()); // no sound files: the effect is synthesised
    test::OutputCapture capture(server, dir.filePath(QStringLiteral("monitor.wav")));
    ASSERT_TRUE(capture.isRecording());

    TimerScheduler scheduler;
    auto output = std::make_shared<CountedOutput>();
    constexpr std::size_t kWindow = 800;
    {
        GameSounds sounds(output, scheduler);
        // As the road session does: the engine runs before the run's first effect, so the
        // device's start-up does not swallow the effect's attack.
        ASSERT_TRUE(sounds.startEngine());
        ASSERT_TRUE(QTest::qWaitFor([&] { return output->pulled() > 0; }, 10000)) << "the device pulls";
        sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::turn));
        EXPECT_TRUE(output->isRunning());
        EXPECT_EQ(output->sampleRate(), 44100);
        // An effect follows the learner's action at once: the sound server holds no queue of
        // seconds ahead of the speaker.
        EXPECT_GT(output->bufferMilliseconds(), 0);
        EXPECT_LE(output->bufferMilliseconds(), 250);
        // The monitor's recorder starts late and writes in chunks: wait until it has the tone.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::vector<float> heard = capture.samplesSoFar();
                const auto loudest = test::loudestStretch(heard, kWindow, 100);
                return loudest.rms > 0.01 && loudest.start + 4 * kWindow < heard.size();
            },
            10000))
            << "the tone reaches the speaker and 0.2 s more";
    }
    AppPaths::resetOverrides();
    const std::vector<float> s = capture.finish();
    ASSERT_GT(s.size(), 8000u) << "recorded " << s.size();
    // The loudest 50 ms of the recording is the tone: audible, at 880 Hz.
    const auto tone = test::loudestStretch(s, kWindow, 100);
    EXPECT_GT(tone.rms, 0.01);
    EXPECT_NEAR(test::crossingsPerSecond(s, tone.start, tone.start + kWindow), 880.0, 40.0);
}
