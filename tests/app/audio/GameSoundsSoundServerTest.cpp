// The road's effects through the real speaker path: Qt Multimedia into the test's own sound
// server, recorded back from the null sink's monitor.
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

TEST(GameSoundsSoundServer, ASynthesisedEffectArrivesAtTheOutput)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir dir;
    AppPaths::setResourceRoot(dir.path()); // no sound files: the effect is synthesised
    test::OutputCapture capture(server, dir.filePath(QStringLiteral("monitor.wav")));
    ASSERT_TRUE(capture.isRecording());

    TimerScheduler scheduler;
    auto output = std::make_shared<QtAudioOutput>();
    {
        GameSounds sounds(output, scheduler);
        // As the road session does: the engine runs before the run's first effect, so the
        // device's start-up does not swallow the effect's attack.
        ASSERT_TRUE(sounds.startEngine());
        QTest::qWait(500);
        sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::turn));
        EXPECT_TRUE(output->isRunning());
        EXPECT_EQ(output->sampleRate(), 44100);
        // An effect follows the learner's action at once: the sound server holds no queue of
        // seconds ahead of the speaker.
        EXPECT_GT(output->bufferMilliseconds(), 0);
        EXPECT_LE(output->bufferMilliseconds(), 250);
        // The monitor's recorder starts late and writes in chunks: the output stays up until
        // it has caught the tone.
        QTest::qWait(3000);
    }
    AppPaths::resetOverrides();
    const std::vector<float> s = capture.finish();
    ASSERT_GT(s.size(), 8000u) << "recorded " << s.size();
    // The loudest 50 ms of the recording is the tone: audible, at 880 Hz.
    constexpr std::size_t kWindow = 800;
    const auto tone = test::loudestStretch(s, kWindow, 100);
    EXPECT_GT(tone.rms, 0.01);
    EXPECT_NEAR(test::crossingsPerSecond(s, tone.start, tone.start + kWindow), 880.0, 40.0);
}
