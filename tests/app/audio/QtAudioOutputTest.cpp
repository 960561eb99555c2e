// The real speaker path: a reference clip played through Qt Multimedia into the test's own
// sound server, recorded back from the null sink's monitor.
#include <algorithm>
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
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/time/Scheduler.h"
#include "support/SoundServer.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/ReferencePackFixture.h"

using namespace quendal;
using quendal::testing::SoundServer;

TEST(QtAudioOutput, AClipPlayedThroughTheSoundServerArrivesAtItsOutput)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir dir;
    const QString captured = dir.filePath(QStringLiteral("monitor.wav"));
    ASSERT_TRUE(server.startCapturingOutput(captured, 16000));
    QElapsedTimer capturing;
    capturing.start();
    QTest::qWait(300); // the recorder's stream is up before the sound starts

    // Half a second of a 440 Hz tone at half scale, as a reference clip.
    std::vector<std::int16_t> tone;
    for (float v : test::sine(440, 8000, 16000, 0.5))
        tone.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
    test::ReferencePack pack;
    pack.addClip("ton", "Ton", test::pcm16Bytes(tone));
    pack.writeClips(QDir(dir.path()));

    TimerScheduler scheduler;
    auto output = std::make_shared<QtAudioOutput>();
    ReferenceLibrary library(output, scheduler);
    library.load(dir.path());
    ASSERT_TRUE(library.play("Ton", std::nullopt, 1.0f));
    EXPECT_TRUE(output->isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !library.isPlaying(); }, 10000));
    // The recorder writes late and in chunks: wait until its file covers the playback and more.
    const auto wanted = 44 + static_cast<qint64>(sizeof(float)) * 16000 * (capturing.elapsed() + 400) / 1000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(captured).size() >= wanted; }, 10000));
    EXPECT_TRUE(server.stopCapturingOutput());

    const auto heard = AudioFile::read(captured);
    const std::vector<float> &s = *heard->samples;
    ASSERT_GT(s.size(), 8000u) << "recorded " << s.size();
    // The loudest 0.2 s of the recording is the tone: its level and its pitch.
    constexpr std::size_t kWindow = 3200;
    std::size_t best = 0;
    double bestEnergy = -1;
    for (std::size_t at = 0; at + kWindow <= s.size(); at += 400) {
        double energy = 0;
        for (std::size_t i = at; i < at + kWindow; ++i)
            energy += static_cast<double>(s[i]) * s[i];
        if (energy > bestEnergy) {
            bestEnergy = energy;
            best = at;
        }
    }
    const double rms = std::sqrt(bestEnergy / kWindow);
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.08);
    EXPECT_NEAR(test::crossingsPerSecond(s, best, best + kWindow), 440.0, 15.0);
}
