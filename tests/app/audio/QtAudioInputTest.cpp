// The real capture path: a sound server started by the test, its microphone fed from a WAV
// file (48 kHz stereo), Qt Multimedia capturing it, the recorder converting to 16 kHz mono.
#include <chrono>
#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "app/audio/AudioRecorder.h"
#include "app/audio/QtAudioInput.h"
#include "support/FakeDevices.h"
#include "support/SoundServer.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::SoundServer;
using quendal::testing::TempAppEnvironment;

namespace {

// A two-tone chord that swells and fades, so any misalignment shows.
double signalAt(double t)
{
    // Rises from 0.15 at the start to 0.40 at 0.75 s and is back at 0.15 at 1.5 s. The chord's
    // weights add up to 1, so the signal never exceeds 0.4 and cannot clip. Being a pure function
    // of time, it also gives the expected value at any sample of the 16 kHz take.
    const double envelope = 0.15 + 0.25 * std::sin(M_PI * t / 1.5);
    return envelope * (0.6 * std::sin(2 * M_PI * 330 * t) + 0.4 * std::sin(2 * M_PI * 1250 * t));
}

// Writes signalAt as 16-bit PCM with the same value in each channel, so mixing down to mono leaves
// it unchanged. Returns false if the file cannot be opened or is written short.
bool writeFeed(const QString &path, int rate, int channels, double seconds)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> frames;
    for (int i = 0; i < int(seconds * rate); ++i)
        for (int c = 0; c < channels; ++c)
            frames.push_back(float(signalAt(double(i) / rate)));
    // Counted in frames, not floats, hence the division by the channels. The result is kept until
    // the file is closed, so the handle is released on failure too.
    const bool ok = sf_writef_float(file, frames.data(), sf_count_t(frames.size() / channels)) == sf_count_t(frames.size() / channels);
    sf_close(file);
    return ok;
}

// Runs the event loop until `done` holds or `limit` has passed; true when it held.
template<typename Done>
bool pumpUntil(Done done, std::chrono::milliseconds limit)
{
    // qWaitFor keeps processing events while it waits, which lets chunks reach the recorder on
    // this thread; a plain sleep would not. It returns as soon as the condition holds.
    return QTest::qWaitFor(done, int(limit.count()));
}

TEST(QtAudioInputTest, RecorderCapturesTheServersMicrophoneWithinResamplingTolerance)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    TempAppEnvironment env;
    const double seconds = 1.5;
    const QString wav = env.root() + "/feed.wav";
    // The feed is written in the server's own microphone format, and the recorder has to convert
    // it to 16 kHz mono.
    ASSERT_TRUE(writeFeed(wav, server.options().micRate, server.options().micChannels, seconds));

    auto input = std::make_shared<QtAudioInput>();
    AudioRecorder recorder(input);
    recorder.start();
    ASSERT_EQ(recorder.stateValue(), AudioRecorder::State::Recording) << recorder.stateText().toStdString();
    // Feeding before the capture stream is connected could lose the beginning of the signal.
    ASSERT_TRUE(server.waitForMicrophoneClient());

    ASSERT_TRUE(server.feedMicrophone(wav));
    // 1.5 s at 16 kHz is 24000 samples.
    const std::size_t expected = std::size_t(seconds * 16000);
    // The converter holds back a few samples at the end; everything else must arrive.
    EXPECT_TRUE(pumpUntil([&] { return recorder.samples().size() >= expected - 64; }, std::chrono::seconds(10)))
        << recorder.samples().size() << " samples";
    ASSERT_TRUE(server.waitForFeed());
    // Anything the server sent after the feed would arrive within moments.
    EXPECT_FALSE(pumpUntil([&] { return recorder.samples().size() > expected + 64; }, std::chrono::milliseconds(200)))
        << "nothing but the fed audio is heard";
    recorder.stop(true);
    EXPECT_EQ(recorder.stateValue(), AudioRecorder::State::Finished);

    const std::vector<float> &got = recorder.samples();
    // Also guards the search below: with too few samples its inner loop would compare nothing and
    // report a perfect match.
    ASSERT_GE(got.size(), expected - 64);
    EXPECT_LE(got.size(), expected + 64) << "nothing but the fed audio is heard";
    // The server hears nothing before the feed, so only the converter's short delay remains.
    double best = 1e9;
    int bestDelay = -1;
    // Tries shifts of 0 to 63 samples. For each one the largest deviation from signalAt is found,
    // and the shift with the smallest such value wins. The first and last 400 samples are left
    // out, so effects at the ends do not count. The winning delay is used in the failure message
    // alone.
    for (int delay = 0; delay < 64; ++delay) {
        double worst = 0;
        for (std::size_t i = 400; i + 400 < expected && i + delay < got.size(); ++i)
            worst = std::max(worst, std::fabs(double(got[i + delay]) - signalAt(double(i) / 16000)));
        if (worst < best) {
            best = worst;
            bestDelay = delay;
        }
    }
    EXPECT_LT(best, 2e-3) << "delay " << bestDelay;
    // The level describes the latest chunk, here the fading end of the feed. With the envelope
    // near 0.15 the RMS is about 0.076, or -22 dB, well above the limit.
    EXPECT_GT(recorder.levelDBFS(), -40);
}

} // namespace

namespace {

TEST(QtAudioInputTest, ANewMicrophoneRestartsCaptureAndTheTakeGoesOn)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    TempAppEnvironment env;
    const QString wav = env.root() + "/feed.wav";
    ASSERT_TRUE(writeFeed(wav, server.options().micRate, server.options().micChannels, 0.5));

    auto input = std::make_shared<QtAudioInput>();
    AudioRecorder recorder(input);
    recorder.start();
    ASSERT_TRUE(server.waitForMicrophoneClient());
    ASSERT_TRUE(server.feedMicrophone(wav));
    ASSERT_TRUE(server.waitForFeed());
    // The result is not checked here; the size assertion below reports a timeout.
    pumpUntil([&] { return recorder.samples().size() >= 8000 - 64; }, std::chrono::seconds(5));
    // A copy, not a reference, because the recorder's own vector goes on growing and is compared
    // with this state later.
    const std::vector<float> before = recorder.samples();
    ASSERT_GE(before.size(), 8000u - 64);

    // Restarts are counted by their log line, so changing that message's wording breaks this test.
    // The waits below ask for exactly one and then exactly two, so a doubled restart fails as
    // well.
    const auto restarts = [&] { return env.logLines().count("I mic: configuration change → restart"); };
    // A headset is plugged in, and out again.
    const auto module = server.pactl({"load-module", "module-pipe-source", "source_name=headset",
                                      "file=" + env.root() + "/headset.pipe", "format=s16le", "rate=44100", "channels=1"});
    ASSERT_TRUE(module.has_value());
    EXPECT_TRUE(pumpUntil([&] { return restarts() == 1; }, std::chrono::seconds(5)));
    // pactl prints the index of the loaded module with a line end, which has to be trimmed before
    // it can serve as the argument.
    server.pactl({"unload-module", module->trimmed()});
    EXPECT_TRUE(pumpUntil([&] { return restarts() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(recorder.stateValue(), AudioRecorder::State::Recording) << recorder.stateText().toStdString();

    // Capture goes on after the restart, behind the samples taken before it.
    ASSERT_TRUE(server.waitForMicrophoneClient());
    // Half a second more, another 8000 samples. The margin is twice the 64 used for the first
    // feed, since capture has been started twice.
    ASSERT_TRUE(server.feedMicrophone(wav));
    ASSERT_TRUE(server.waitForFeed());
    pumpUntil([&] { return recorder.samples().size() >= before.size() + 8000 - 128; }, std::chrono::seconds(5));
    recorder.stop(true);
    const std::vector<float> &after = recorder.samples();
    ASSERT_GE(after.size(), before.size() + 8000 - 128);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "old samples first";
    // The second feed begins as the first one did.
    double worst = 0;
    // No shift is searched: the second feed must start right where the earlier samples end.
    // Stopping at 7000 stays within the 7872 new samples asserted above.
    for (std::size_t i = 400; i < 7000; ++i)
        worst = std::max(worst, std::fabs(double(after[before.size() + i]) - signalAt(double(i) / 16000)));
    EXPECT_LT(worst, 2e-3);
}

TEST(QtAudioInputTest, ThePermissionSourceDecidesWhetherTheMicrophoneOpens)
{
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    TempAppEnvironment env;
    struct Case {
        RecordPermission permission;
        AudioRecorder::State state;
    };
    // Denied ends without recording, whereas undetermined still goes on to record.
    for (const Case &c : {Case{RecordPermission::denied, AudioRecorder::State::Denied},
                          Case{RecordPermission::undetermined, AudioRecorder::State::Recording}}) {
        auto permission = std::make_shared<quendal::testing::FakeRecordPermission>();
        // The answer has to be in place before start() asks for it.
        permission->answer = c.permission;
        AudioRecorder recorder(std::make_shared<QtAudioInput>(permission));
        bool done = false;
        recorder.start([&] { done = true; });
        // The outcome is reported through the callback while events are processed, so the state is
        // read after this wait.
        EXPECT_TRUE(pumpUntil([&] { return done; }, std::chrono::seconds(5)));
        EXPECT_EQ(recorder.stateValue(), c.state) << recorder.stateText().toStdString();
        recorder.stop(true);
    }
}

} // namespace
