// The road's effects through the real speaker path: Qt Multimedia into the test's own sound
// server, recorded back from the null sink's monitor.
#include <cmath>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/audio/AudioFile.h"
#include "app/audio/QtAudioOutput.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/time/Scheduler.h"
#include "app/road/scene/GameSounds.h"
#include "support/SoundServer.h"
#include "tests/app/audio/AudioTestSignals.h"

using namespace quendal;
using quendal::testing::SoundServer;

TEST(GameSoundsSoundServer, ASynthesisedEffectArrivesAtTheOutput)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir dir;
    AppPaths::setResourceRoot(dir.path()); // no sound files: the effect is synthesised
    const QString captured = dir.filePath(QStringLiteral("monitor.wav"));
    ASSERT_TRUE(server.startCapturingOutput(captured, 16000));
    QElapsedTimer capturing;
    capturing.start();
    QTest::qWait(300); // the recorder's stream is up before the sound starts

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
        // The sink reads well ahead of the device: the tone leaves it seconds after it was played.
        QTest::qWait(3000);
    }
    AppPaths::resetOverrides();
    const auto wanted = 44 + static_cast<qint64>(sizeof(float)) * 16000 * (capturing.elapsed() + 400) / 1000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(captured).size() >= wanted; }, 10000));
    EXPECT_TRUE(server.stopCapturingOutput());

    const auto heard = AudioFile::read(captured);
    const std::vector<float> &s = *heard->samples;
    ASSERT_GT(s.size(), 8000u) << "recorded " << s.size();
    // The loudest 50 ms of the recording is the tone: audible, at 880 Hz.
    constexpr std::size_t kWindow = 800;
    std::size_t best = 0;
    double bestEnergy = -1;
    for (std::size_t at = 0; at + kWindow <= s.size(); at += 100) {
        double energy = 0;
        for (std::size_t i = at; i < at + kWindow; ++i)
            energy += static_cast<double>(s[i]) * s[i];
        if (energy > bestEnergy) {
            bestEnergy = energy;
            best = at;
        }
    }
    EXPECT_GT(std::sqrt(bestEnergy / kWindow), 0.01);
    EXPECT_NEAR(test::crossingsPerSecond(s, best, best + kWindow), 880.0, 40.0);
}
