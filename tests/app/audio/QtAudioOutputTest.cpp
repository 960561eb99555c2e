// The real speaker path: a reference clip played through Qt Multimedia into the test's own
// sound server, recorded back from the null sink's monitor.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/audio/QtAudioOutput.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/time/Scheduler.h"
#include "support/SoundServer.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/OutputCapture.h"
#include "tests/app/audio/ReferencePackFixture.h"

using namespace quendal;
using quendal::testing::SoundServer;

TEST(QtAudioOutput, AClipPlayedThroughTheSoundServerArrivesAtItsOutput)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir dir;
    test::OutputCapture capture(server, dir.filePath(QStringLiteral("monitor.wav")));
    ASSERT_TRUE(capture.isRecording());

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
    const std::vector<float> s = capture.finish();
    ASSERT_GT(s.size(), 8000u) << "recorded " << s.size();
    // The loudest 0.2 s of the recording is the tone: its level and its pitch.
    constexpr std::size_t kWindow = 3200;
    const auto loudest = test::loudestStretch(s, kWindow, 400);
    EXPECT_NEAR(loudest.rms, 0.5 / std::sqrt(2.0), 0.08);
    EXPECT_NEAR(test::crossingsPerSecond(s, loudest.start, loudest.start + kWindow), 440.0, 15.0);
}
