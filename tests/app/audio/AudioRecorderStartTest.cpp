// Starting the recorder: permission, session, input format, converter and capture, each
// failure with its state, log line and error for the views.
#include <QSignalSpy>

#include "RecorderFixture.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

using Case = RecorderState::Case;

// Adds to the shared fixture a list of the states passed through, for tests where the path matters
// as much as the final state.
class AudioRecorderStartTest : public RecorderFixture {
protected:
    // Records every state the recorder passes through, as QML reads it.
    std::vector<AudioRecorder::State> states;
    // Call it before the action under test, as earlier states are not replayed. The state is read
    // at the moment of each signal, so short-lived ones are caught too.
    void watchStates()
    {
        QObject::connect(&recorder, &AudioRecorder::stateChanged,
                         [this] { states.push_back(recorder.property("state").value<AudioRecorder::State>()); });
    }
};

TEST_F(AudioRecorderStartTest, NewRecorderIsIdleAndTouchesNothing)
{
    EXPECT_EQ(recorder.state(), RecorderState(Case::idle));
    EXPECT_EQ(recorder.levelDBFS(), -120);
    EXPECT_EQ(recorder.peakDBFS(), -120);
    EXPECT_EQ(recorder.elapsed(), 0);
    EXPECT_FALSE(recorder.liveMeasurement().has_value());
    EXPECT_FALSE(recorder.appError().has_value());
    // Call counts don't go below zero, so a sum of 0 means that none of the three was called.
    EXPECT_EQ(mic->configureCalls + mic->formatReads + mic->permissionRequests, 0);
}

TEST_F(AudioRecorderStartTest, GrantedStartRecordsAndASecondStartChangesNothing)
{
    startRecording();
    EXPECT_TRUE(mic->capturing());
    // Permission that is already granted is not asked for again.
    EXPECT_EQ(mic->permissionRequests, 0);
    EXPECT_EQ(mic->configureCalls, 1);
    EXPECT_EQ(mic->activateCalls, 1);

    feed(3);
    bool done = false;
    recorder.start([&] { done = true; });
    // Checked without settle(): on a recorder that is already recording, start() calls back before
    // it returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(mic->configureCalls, 1) << "the session is not touched again";
    EXPECT_EQ(mic->startCalls, 1);
    EXPECT_EQ(recorder.samples().size(), 3u * 683);
}

TEST_F(AudioRecorderStartTest, UndecidedPermissionAsksThenRecordsWhenGranted)
{
    mic->permission = RecordPermission::undetermined;
    // With no prepared answer the request stays open until answerPermission(), which lets the test
    // look at the waiting state.
    mic->permissionAnswer.reset();
    watchStates();
    bool done = false;
    recorder.start([&] { done = true; });
    settle();
    EXPECT_EQ(recorder.state(), RecorderState(Case::requestingPermission));
    EXPECT_FALSE(done);

    mic->answerPermission(true);
    settle();
    EXPECT_TRUE(done);
    // A granted request returns to idle first and only then goes on to recording, so a view bound
    // to the state sees idle in between.
    EXPECT_EQ(states, (std::vector<AudioRecorder::State>{AudioRecorder::State::RequestingPermission,
                                                          AudioRecorder::State::Idle, AudioRecorder::State::Recording}));
}

TEST_F(AudioRecorderStartTest, RefusedPermissionEndsDeniedWithItsErrorAndNoLogLine)
{
    mic->permission = RecordPermission::denied;
    mic->permissionAnswer = false;
    watchStates();
    recorder.start();
    settle();

    // Even with permission already denied, start() passes through the request before it ends as
    // denied.
    EXPECT_EQ(states, (std::vector<AudioRecorder::State>{AudioRecorder::State::RequestingPermission,
                                                          AudioRecorder::State::Denied}));
    // Permission comes before the session, so a refusal leaves the session unconfigured.
    EXPECT_EQ(mic->configureCalls, 0);
    const auto error = recorder.appError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->area, ErrorArea::microphone);
    EXPECT_EQ(error->kind, AppErrorKind::micDenied());
    EXPECT_FALSE(error->debug.has_value());
    EXPECT_FALSE(error->quiet);
    EXPECT_TRUE(env.logLines().isEmpty());
}

TEST_F(AudioRecorderStartTest, RequestPermissionReportsTheAnswer)
{
    // The second round starts from the idle state the first one left, so one recorder serves both
    // answers.
    for (const bool granted : {true, false}) {
        mic->permissionAnswer = granted;
        std::optional<bool> answer;
        recorder.requestPermission([&](bool g) { answer = g; });
        // The state changes within the call itself; only the answer has to wait for settle().
        EXPECT_EQ(recorder.state(), RecorderState(Case::requestingPermission));
        settle();
        EXPECT_EQ(answer, granted);
        EXPECT_EQ(recorder.state(), RecorderState(granted ? Case::idle : Case::denied));
    }
}

// One way to make a start fail: arrange breaks a single step of the fake input, and failure is the
// reason the recorder must then report.
struct StartFailure {
    const char *name;
    std::function<void(FakeAudioInput &)> arrange;
    RecorderFailure failure;
    bool takeKept; // the previous take survives (the start stopped before emptying it)
};

// The entries follow the order of the steps in a start: configure, activate, read the format,
// build the converter, capture. The old take is emptied after activation, so the first two
// failures keep it and the last three lose it.
TEST_F(AudioRecorderStartTest, EachFailingStepEndsFailedWithItsLogLineAndError)
{
    QAudioFormat unknownType = FakeAudioInput::floatFormat(48000, 2);
    // Rate and channel count stay valid, so this fails as an unsupported format and not as a
    // missing input.
    unknownType.setSampleFormat(QAudioFormat::Unknown);
    const std::vector<StartFailure> cases{
        {"configure", [](FakeAudioInput &m) { m.configureError = AudioInputError("QAudio", 2); },
         RecorderFailure::session("QAudio 2"), true},
        {"activate", [](FakeAudioInput &m) { m.activateError = AudioInputError("PulseAudio", 7); },
         RecorderFailure::session("PulseAudio 7"), true},
        {"no input", [](FakeAudioInput &m) { m.setReportedFormat(FakeAudioInput::floatFormat(0, 1)); },
         RecorderFailure::noInput(), false},
        {"format", [&](FakeAudioInput &m) { m.setReportedFormat(unknownType); }, RecorderFailure::formatUnsupported(),
         false},
        {"capture", [](FakeAudioInput &m) { m.startError = AudioInputError("QAudio", 1); },
         RecorderFailure::session("QAudio 1"), false},
    };
    for (const StartFailure &c : cases) {
        SCOPED_TRACE(c.name);
        auto input = std::make_shared<FakeAudioInput>(tone(16000));
        AudioRecorder r(input, env.sharedTime());
        r.start();
        input->deliverChunks(2, 683);
        settle();
        r.stop(false);
        ASSERT_EQ(r.samples().size(), 2u * 683);
        // The cases share one environment and so one log; only lines written after this point
        // belong to the current case.
        const auto logBefore = env.logLines().size();

        c.arrange(*input);
        // The first start succeeded and left a take of 1366 samples; this second one runs into the
        // arranged failure.
        r.start();
        settle();
        EXPECT_EQ(r.state(), RecorderState::failed(c.failure));
        EXPECT_EQ(r.samples().size(), c.takeKept ? 2u * 683 : 0u);
        const QStringList lines = env.logLines().mid(logBefore);
        EXPECT_EQ(lines, QStringList{"E mic: recorder start failed: " + c.failure.text()});
        const auto error = r.appError();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, AppErrorKind::micUnavailable());
        // The view gets one general kind for all five failures, and the exact reason travels in
        // debug.
        EXPECT_EQ(error->debug, c.failure.text());
    }
}

TEST_F(AudioRecorderStartTest, TextFormsOfStatesAndFailures)
{
    EXPECT_EQ(RecorderState::failed(RecorderFailure::session("QAudio 2")).text(), R"(failed(session("QAudio 2")))");
    EXPECT_EQ(RecorderState::failed(RecorderFailure::noInput()).text(), "failed(noInput)");
    EXPECT_EQ(RecorderState::failed(RecorderFailure::formatUnsupported()).text(), "failed(formatUnsupported)");
    EXPECT_EQ(RecorderState(Case::requestingPermission).text(), "requestingPermission");
    // Two failures of the same kind with different details are not equal, so the comparisons in
    // these tests check the detail as well.
    EXPECT_NE(RecorderState::failed(RecorderFailure::session("a 1")), RecorderState::failed(RecorderFailure::session("a 2")));
}

TEST_F(AudioRecorderStartTest, StopKeepsTheTakeAndDeactivatesOnlyWhenAskedWhileRecording)
{
    // Asks for deactivation on an idle recorder, which has no running session to give up.
    recorder.stop(true);
    EXPECT_EQ(recorder.state(), RecorderState(Case::idle));
    EXPECT_EQ(mic->deactivateCalls, 0) << "a stop outside recording leaves the session alone";

    startRecording();
    feed(2);
    recorder.stop(true);
    EXPECT_EQ(recorder.state(), RecorderState(Case::finished));
    // One call in total, so it comes from the stop while recording and not from the earlier one.
    EXPECT_EQ(mic->deactivateCalls, 1);
    EXPECT_FALSE(mic->capturing());
    EXPECT_EQ(recorder.samples().size(), 2u * 683);
}

TEST_F(AudioRecorderStartTest, ResetClearsTheTakeButNeverWhileRecording)
{
    startRecording();
    feed(2);
    recorder.reset();
    EXPECT_EQ(recorder.samples().size(), 2u * 683) << "reset while recording does nothing";
    EXPECT_EQ(recorder.state(), RecorderState(Case::recording));

    recorder.stop(false);
    recorder.reset();
    EXPECT_EQ(recorder.state(), RecorderState(Case::idle));
    EXPECT_TRUE(recorder.samples().empty());
    EXPECT_EQ(recorder.levelDBFS(), -120);
    EXPECT_EQ(recorder.peakDBFS(), -120);
    EXPECT_EQ(recorder.elapsed(), 0);

    // A failed recorder keeps its state; only the take goes.
    recorder.setSamples(tone(100));
    mic->startError = AudioInputError("QAudio", 1);
    recorder.start();
    // A start that fails at capture has already emptied the take, so it is filled again to give
    // reset() something to clear.
    recorder.setSamples(tone(100));
    recorder.reset();
    EXPECT_EQ(recorder.state(), RecorderState::failed(RecorderFailure::session("QAudio 1")));
    EXPECT_TRUE(recorder.samples().empty());
}

TEST_F(AudioRecorderStartTest, PrepareSessionOnlyWhenIdleAndIgnoresErrors)
{
    mic->configureError = AudioInputError("QAudio", 2);
    // The error is swallowed: the state stays idle and the log stays empty, so a failed
    // preparation shows only when a real start fails.
    recorder.prepareSession();
    EXPECT_EQ(mic->configureCalls, 1);
    EXPECT_EQ(recorder.state(), RecorderState(Case::idle));
    EXPECT_TRUE(env.logLines().isEmpty());

    // Cleared so that the start below can succeed.
    mic->configureError.reset();
    startRecording();
    recorder.prepareSession();
    // One call from the first prepareSession() and one from the start make 2; preparing while
    // recording adds none.
    EXPECT_EQ(mic->configureCalls, 2) << "only the start configured it";
}

} // namespace
