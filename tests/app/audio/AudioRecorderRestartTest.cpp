// Restarting after a change of the audio hardware (or on an owner's request): the take goes on
// with the old samples first, and a restart that fails keeps the take.
#include "RecorderFixture.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

using Case = RecorderState::Case;

class AudioRecorderRestartTest : public RecorderFixture {};

TEST_F(AudioRecorderRestartTest, ConfigurationChangeRestartsWithTheOldSamplesFirst)
{
    // Has to be the same tone the fixture's microphone delivers, since the recorded take is
    // compared with its beginning.
    const std::vector<float> fed = tone(160000);
    std::vector<double> held;
    // The second argument is the length of the whole take in seconds, not that of the chunk just
    // delivered.
    recorder.setOnChunk([&](double, double seconds) { held.push_back(seconds); });
    startRecording();
    feed(4);
    advance(2.0);
    feed(1);
    EXPECT_NEAR(recorder.elapsed(), 2.0, 1e-6);

    mic->changeConfiguration();
    // The restart completes only once pending work has run, so its effects are checked after
    // settle().
    settle();
    EXPECT_EQ(recorder.state(), RecorderState(Case::recording));
    EXPECT_EQ(mic->startCalls, 2);
    EXPECT_EQ(env.logLines(), QStringList{"I mic: configuration change → restart"});

    advance(0.1);
    feed(1);
    // Four chunks and one before the restart and one after it, 683 samples each, make 4098.
    ASSERT_EQ(recorder.samples().size(), 6u * 683);
    EXPECT_TRUE(std::equal(recorder.samples().begin(), recorder.samples().end(), fed.begin()))
        << "old samples first, then the new ones";
    EXPECT_DOUBLE_EQ(held.back(), 6.0 * 683 / 16000) << "the callback counts the whole take";
    // Elapsed time follows the clock and starts again at the restart, so it is 0.1 and not 2.1,
    // while the take's length of 4098 / 16000 ≈ 0.256 s still includes the old samples.
    EXPECT_NEAR(recorder.elapsed(), 0.1, 1e-6) << "elapsed counts from the restart";
}

TEST_F(AudioRecorderRestartTest, RestartOnANewInputFormatConvertsWithANewConverter)
{
    startRecording();
    feed(2);
    std::vector<float> stereo;
    // Stereo samples are interleaved, so each value is written twice, once per channel.
    for (float s : tone(4800, 0.5, 440.0, 48000.0)) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    // The new format has to be in place before restart(), which reads it to build the converter.
    mic->setAudio(FakeAudioInput::floatFormat(48000, 2), stereo);
    recorder.restart();
    mic->deliverAll(1024);
    settle();
    // 4800 frames at 48000 Hz last 0.1 s, which is 1600 samples at 16000 Hz. With the 1366 kept
    // from before that is 2966; the tolerance allows for the converter's edges.
    EXPECT_NEAR(double(recorder.samples().size()), 2 * 683 + 1600, 32);
}

TEST_F(AudioRecorderRestartTest, RestartOutsideRecordingDoesNothing)
{
    startRecording();
    feed(2);
    recorder.stop(false);
    bool done = false;
    recorder.restart([&] { done = true; });
    mic->changeConfiguration();
    settle();
    // The callback runs even though nothing was restarted, so a caller waiting on it is not left
    // hanging.
    EXPECT_TRUE(done);
    EXPECT_EQ(recorder.state(), RecorderState(Case::finished));
    EXPECT_EQ(mic->startCalls, 1);
    EXPECT_TRUE(env.logLines().isEmpty());
}

TEST_F(AudioRecorderRestartTest, RestartOnRequestWritesNoLineOfItsOwn)
{
    startRecording();
    feed(2);
    recorder.restart();
    settle();
    EXPECT_EQ(recorder.state(), RecorderState(Case::recording));
    // Nothing was fed after the restart, so these are exactly the old samples.
    EXPECT_EQ(recorder.samples().size(), 2u * 683);
    EXPECT_TRUE(env.logLines().isEmpty());
}

// Each case in a fresh environment of its own, so each has a log of its own.
TEST(AudioRecorderFailedRestartTest, KeepsTheLearnersTake)
{
    struct Failure {
        const char *name;
        std::function<void(FakeAudioInput &)> arrange;
        RecorderState state;
    };
    // Each entry breaks a different step that a restart goes through again. Withdrawn permission
    // is the one that ends as denied instead of failed.
    const std::vector<Failure> failures{
        {"session", [](FakeAudioInput &m) { m.activateError = AudioInputError("QAudio", 2); },
         RecorderState::failed(RecorderFailure::session("QAudio 2"))},
        {"device gone", [](FakeAudioInput &m) { m.setReportedFormat(FakeAudioInput::floatFormat(0, 0)); },
         RecorderState::failed(RecorderFailure::noInput())},
        {"capture", [](FakeAudioInput &m) { m.startError = AudioInputError("QAudio", 1); },
         RecorderState::failed(RecorderFailure::session("QAudio 1"))},
        {"permission withdrawn",
         [](FakeAudioInput &m) {
             m.permission = RecordPermission::denied;
             m.permissionAnswer = false;
         },
         RecorderState(Case::denied)},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.name);
        TempAppEnvironment localEnv;
        auto input = std::make_shared<FakeAudioInput>(tone(16000));
        AudioRecorder r(input, localEnv.sharedTime());
        // The first start runs on a healthy input; the failure is arranged only after there is a
        // take to lose.
        r.start();
        input->deliverChunks(5, 683);
        settle();
        const std::vector<float> take = r.samples();
        ASSERT_EQ(take.size(), 5u * 683);

        f.arrange(*input);
        input->changeConfiguration();
        settle();
        EXPECT_EQ(r.state(), f.state);
        EXPECT_EQ(r.samples(), take) << "the take survives";
        const QStringList lines = localEnv.logLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front(), "I mic: configuration change → restart");
        // The state's own text goes into the line, for example: restart failed
        // (failed(session("QAudio 2"))).
        EXPECT_EQ(lines.back(), "E mic: restart failed (" + f.state.text() + ")");

        // And it can still be written.
        r.write(localEnv.root() + "/kept.wav");
        EXPECT_TRUE(QFile::exists(localEnv.root() + "/kept.wav"));
    }
}

} // namespace
