// The practice take on a file-fed microphone in virtual time: hold and hands-free recording,
// the prompt wait and arming, the trigger's cut, the quality gate, storing the take and its
// WAVE file, the assessment hand-off and the faults around early releases, failed writes and
// late assessments.
#include <cmath>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sndfile.h>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/practice/PracticeSession.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/practice/PracticeRig.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

using Rig = TakeRig;

// A default Wav stands for a file that could not be opened: its rate and channels are 0 and it has
// no samples, so the comparisons with 16000 and 1 fail instead of reading garbage.
struct Wav {
    int rate = 0, channels = 0, format = 0;
    std::vector<float> samples;
};

// Reads the stored file back through libsndfile, a reader independent of the store, so the tests
// judge the bytes on disk and not what the store believes it wrote.
Wav readWav(const QString &path)
{
    Wav wav;
    // libsndfile wants the format field at zero before it opens an ordinary file for reading,
    // hence the zeroed struct.
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return wav;
    wav.rate = info.samplerate;
    wav.channels = info.channels;
    // The mask drops the container and byte order bits and leaves the sample encoding, which is
    // what gets compared with SF_FORMAT_FLOAT.
    wav.format = info.format & SF_FORMAT_SUBMASK;
    wav.samples.resize(static_cast<std::size_t>(info.frames));
    // The call counts in frames, not single values. Float data read as float skips any integer
    // step, which is what lets a test compare samples for exact equality.
    sf_readf_float(file, wav.samples.data(), info.frames);
    sf_close(file);
    return wav;
}

// Follows one good take from the hold to the store, the file, the player and the assessment. The
// assessment is not answered here, so the session is still assessing at the end.
TEST(PracticeHold, OkTakeIsStoredAsFloatWaveAndHandedToTheAssessment)
{
    Rig rig(false);
    rig.holdTake(0.5, 1.0);

    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    ASSERT_EQ(rig.session->quality(), RecordingQuality::ok);
    // This has to be an ASSERT: front() on an empty list in the next line would be undefined.
    ASSERT_EQ(rig.store.recordings().size(), 1u);
    const SavedRecording &kept = rig.store.recordings().front();
    EXPECT_EQ(kept.text, "Straße");
    EXPECT_EQ(kept.quality, "ok");
    EXPECT_FALSE(kept.verdict.has_value());
    EXPECT_EQ(kept.fileName, SavedRecording::fileNameFor(kept.id));
    // The length is more than the 0.5 and 1.0 in the call add up to, so the stored take also holds
    // sound beyond those two amounts.
    EXPECT_DOUBLE_EQ(kept.duration, 2.0);
    // The clock is virtual and stands still unless a test advances it, so the date can be compared
    // exactly.
    EXPECT_EQ(kept.date, rig.env.time().now());
    ASSERT_TRUE(rig.session->saved());
    EXPECT_EQ(rig.session->saved()->id, kept.id);

    const Wav wav = readWav(rig.store.filePath(kept));
    EXPECT_EQ(wav.rate, 16000);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.format, SF_FORMAT_FLOAT);
    // Vector equality checks the count as well as each sample, so a held take has to reach the
    // file untrimmed and unscaled.
    EXPECT_EQ(wav.samples, rig.recorder().samples());
    EXPECT_EQ(rig.audio.loaded, rig.store.filePath(kept));

    ASSERT_EQ(rig.takes.size(), 1u);
    // The assessment gets the same samples as the file, so a verdict matches what the learner
    // hears when playing the take back.
    EXPECT_EQ(rig.takes[0].samples, wav.samples);
    ASSERT_TRUE(rig.takes[0].recording);
    EXPECT_EQ(rig.takes[0].recording->id, kept.id);
    EXPECT_EQ(rig.takes[0].text, QStringLiteral("Straße"));
    EXPECT_TRUE(rig.session->assessing());
    // Ending a hold gives the audio session back exactly once. A hands-free take that ends by
    // itself does not, see TheTakeIsTheDetectedSpeech.
    EXPECT_EQ(rig.mic->deactivateCalls, 1);
}

// Only an ok take is assessed; a poor one is stored with its verdict's name; a too short one
// leaves nothing behind.
TEST(PracticeHold, QualityGateDecidesWhatIsStoredAndAssessed)
{
    struct Case {
        const char *name;
        double room, speech;
        RecordingQuality quality;
        PracticeStage stage;
        std::size_t stored;
    };
    // Silence and a short take part ways here: 0.8 without speech is still a result and is stored
    // as noSpeech, while 0.1 of speech falls under the minimum length, goes back to ready and
    // stores nothing.
    const Case cases[] = {
        {"ok", 0.5, 1.0, RecordingQuality::ok, PracticeStage::result, 1},
        {"silence", 0.8, 0, RecordingQuality::noSpeech, PracticeStage::result, 1},
        {"short", 0, 0.1, RecordingQuality::tooShort, PracticeStage::ready, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps the counts below absolute: the store and the list of takes
        // start empty.
        Rig rig(false);
        rig.holdTake(c.room, c.speech);
        ASSERT_EQ(rig.session->quality(), c.quality) << caseName(*rig.session->quality());
        EXPECT_EQ(rig.session->stage(), c.stage);
        ASSERT_EQ(rig.store.recordings().size(), c.stored);
        // The first recording may only be looked at when the row expects one; the short row leaves
        // the list empty.
        if (c.stored) {
            EXPECT_EQ(rig.store.recordings()[0].quality, caseName(c.quality));
        }
        EXPECT_EQ(rig.takes.size(), c.quality == RecordingQuality::ok ? 1u : 0u);
        // The folder is counted apart from the list, so a wave file left behind by a discarded
        // take would show even though no recording mentions it.
        EXPECT_EQ(QDir(rig.store.folder()).entryList({"*.wav"}).size(), qsizetype(c.stored));
    }
}

// The permission question is still open when the button is let go. The late yes must not start a
// recording that no finger is holding any more.
TEST(PracticeHold, ReleaseBeforeTheMicrophoneStartedDiscardsTheStart)
{
    Rig rig(false);
    rig.mic->permission = RecordPermission::undetermined;
    // Without a prepared answer the fake keeps the question open until answerPermission() is
    // called, which puts the release before the answer.
    rig.mic->permissionAnswer.reset();
    rig.session->micPressed();
    rig.session->micReleased();
    rig.mic->answerPermission(true);
    // Pending work runs before the checks; otherwise a recording that started wrongly might not
    // have shown yet.
    settle();
    // From here on the microphone counts as allowed, so the next hold starts without a question.
    rig.mic->permission = RecordPermission::granted;
    EXPECT_FALSE(rig.recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(rig.session->stage(), PracticeStage::ready);
    EXPECT_TRUE(rig.store.recordings().empty());

    // The next hold works as usual.
    rig.holdTake(0.3, 1.0);
    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    EXPECT_EQ(rig.store.recordings().size(), 1u);
}

// A storage fault must not cost the learner the take: the stage still reaches the result and the
// assessment still runs, but nothing is listed, the error centre holds the fault and the hint says
// so.
TEST(PracticeHold, FailedWriteIsReportedAndListsNothing)
{
    Rig rig(false);
    // The rig has already set up its store, so removing the folder now makes the write itself
    // fail.
    ASSERT_TRUE(QDir(rig.store.folder()).removeRecursively()); // the folder went away
    rig.holdTake(0.3, 1.0);

    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    EXPECT_FALSE(rig.session->saved());
    EXPECT_TRUE(rig.store.recordings().empty());
    const auto error = rig.errors.openError(ErrorArea::storage);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, AppErrorKind::saveFailed(QStringLiteral("recordings")));
    EXPECT_EQ(rig.session->soundHint(), QString::fromUtf8(PracticeSession::kNotSaved));
    // The take is still assessed, without a recording.
    ASSERT_EQ(rig.takes.size(), 1u);
    // The empty recording tells the receiver that there is no stored entry to attach a verdict to.
    EXPECT_FALSE(rig.takes[0].recording);
}

// The rig collects open assessments in pending, and the test answers them by hand through done().
// That lets it look at the session while it waits, and answer after the take is gone.
TEST(PracticeAssessing, RecordButtonWaitsAndLateResultsAreDropped)
{
    Rig rig(false);
    rig.holdTake(0.3, 1.0);
    ASSERT_EQ(rig.pending.size(), 1u);
    EXPECT_FALSE(rig.session->canRecord());
    // A press while the assessment is open is ignored, in line with canRecord().
    rig.session->micPressed();
    settle();
    EXPECT_FALSE(rig.recorder().state().is(RecorderState::Case::recording));

    PronunciationAssessor::WordResult word;
    word.word = "Straße";
    // One word in the answer becomes one entry in results() and frees the record button again.
    rig.pending[0].done(PracticeAssessment{{word}, std::nullopt});
    ASSERT_TRUE(rig.session->results());
    EXPECT_EQ(rig.session->results()->size(), 1u);
    EXPECT_TRUE(rig.session->canRecord());

    // A second take is reset (new word) before its assessment comes back.
    rig.holdTake(0.3, 1.0);
    ASSERT_EQ(rig.pending.size(), 2u);
    // Each take carries its own generation number, which is how an answer can be matched to the
    // take it belongs to.
    EXPECT_NE(rig.takes[1].generation, rig.takes[0].generation);
    rig.session->resetTake();
    // After the reset current() reports that the second take is outdated, so work still running
    // for it can tell that nobody waits.
    EXPECT_FALSE(rig.pending[1].current());
    // The answer is delivered although current() is false: the session itself has to drop it, not
    // rely on the caller to hold it back.
    rig.pending[1].done(PracticeAssessment{{word, word}, std::nullopt});
    EXPECT_FALSE(rig.session->results());
    EXPECT_FALSE(rig.session->assessing());
}

// ---- Hands-free

TEST(PracticeHandsFree, ArmsOnlyAfterThePromptAndTheGap)
{
    Rig rig(true);
    rig.session->listen(true);
    settle();
    EXPECT_TRUE(rig.session->handsFree());
    EXPECT_TRUE(rig.audio.calls.contains(QStringLiteral("prompt Straße")));
    EXPECT_TRUE(rig.audio.calls.contains(QStringLiteral("session")));
    // This second is recorded while the prompt plays. It leaves the stage at ready and later shows
    // up as the arming position.
    rig.feed(kRoom, 1.0);
    EXPECT_EQ(rig.session->stage(), PracticeStage::ready);

    // Polled every 15 ms, then 150 ms more before arming.
    rig.audio.prompting = false;
    // The worst case is one poll plus the gap, 15 + 150 = 165 ms. At 149 ms not even the gap can
    // have passed; the next 16 ms bring the total to exactly 165.
    rig.advance(149ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::ready);
    rig.advance(16ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::recording);
    // The position is counted in recorded sound, not in clock time: one second was fed, and the
    // 165 ms waited since then added no samples.
    EXPECT_DOUBLE_EQ(rig.session->armedAt(), 1.0);
}

// The fake goes on prompting throughout. The wait gives up at 6000 ms and the usual poll and gap
// follow, so the take is armed by 6165 ms at the latest.
TEST(PracticeHandsFree, APromptThatNeverEndsIsWaitedForSixSeconds)
{
    Rig rig(true);
    rig.session->listen(true);
    settle();
    rig.advance(6000ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::ready);
    rig.advance(165ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::recording);
}

// Feeds 2.5 s with one second of speech in the middle and checks where the trigger cuts. The room
// sound after the speech is what lets the take end without a press.
TEST(PracticeHandsFree, TheTakeIsTheDetectedSpeech)
{
    Rig rig(true);
    rig.session->micPressed(); // no prompt: armed at once
    settle();
    ASSERT_EQ(rig.session->stage(), PracticeStage::recording);
    rig.feed(kRoom, 0.5);
    rig.feed(kSpeech, 1.0);
    rig.feed(kRoom, 1.0);
    // Moves the clock by nothing and only lets work that is already due run.
    rig.advance(0ms);

    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    EXPECT_FALSE(rig.session->handsFree());
    ASSERT_EQ(rig.store.recordings().size(), 1u);
    const Wav wav = readWav(rig.store.filePath(rig.store.recordings()[0]));
    // Speech kept whole, with the trigger's lead-in before and lead-out after.
    const float loud = amplitude(kSpeech);
    // Speech is fed as one constant value, so the samples equal to it are exactly the speech, and
    // the first of them marks the end of the lead-in.
    const auto first = std::find(wav.samples.begin(), wav.samples.end(), loud);
    const auto loudCount = std::count(wav.samples.begin(), wav.samples.end(), loud);
    // One second at 16000 Hz: a single speech sample cut off at either end would lower the count.
    EXPECT_EQ(loudCount, 16000);
    // Allows a lead-in of 0.04 to 0.26 s, which is less than the 0.5 s of room sound fed before
    // the speech, so the front has to be trimmed.
    EXPECT_NEAR(double(first - wav.samples.begin()) / 16000, 0.15, 0.11);
    // All that was fed comes to 40000 samples; a stored take of that size would mean that nothing
    // was cut.
    EXPECT_LT(wav.samples.size(), std::size_t(2.5 * 16000));
    // The session stays with the recorder after an automatic end.
    EXPECT_EQ(rig.mic->deactivateCalls, 0);
}

// Unlike a held silence, which is stored as noSpeech, a listening that hears nothing ends without
// a take: no verdict, no recording, only the hint.
TEST(PracticeHandsFree, SilenceTimesOutWithAHintAndStoresNothing)
{
    Rig rig(true);
    rig.session->micPressed();
    settle();
    rig.feed(kRoom, 6.5);
    rig.advance(0ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::ready);
    EXPECT_FALSE(rig.session->handsFree());
    EXPECT_FALSE(rig.recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(rig.session->soundHint(), QString::fromUtf8(PracticeSession::kNothingHeard));
    // An empty quality shows that the gate was not asked at all, as opposed to a gate that said
    // noSpeech.
    EXPECT_FALSE(rig.session->quality());
    EXPECT_TRUE(rig.store.recordings().empty());
}

// The stage still reads ready during the prompt, yet the recorder is running. The press has to end
// that recording and keep its second of speech, not begin a new one.
TEST(PracticeHandsFree, APressDuringThePromptFinishesWhatWasRecorded)
{
    Rig rig(true);
    rig.session->listen(true);
    settle();
    rig.feed(kSpeech, 1.0);
    rig.session->micPressed();
    settle();
    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    EXPECT_EQ(rig.store.recordings().size(), 1u);
    // The prompt ends later; nothing is armed any more.
    rig.audio.prompting = false;
    // 500 ms is well past the 165 ms that arming needs, so a wait left over from the ended take
    // would show here.
    rig.advance(500ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    EXPECT_FALSE(rig.recorder().state().is(RecorderState::Case::recording));
}

TEST(PracticeTeardown, StopsTheRecordingAndSilencesInOrder)
{
    Rig rig(true);
    rig.session->micPressed();
    settle();
    ASSERT_EQ(rig.session->stage(), PracticeStage::recording);
    // Clears the calls made while starting, so the list compared below holds the teardown's own
    // calls only.
    rig.audio.calls.clear();
    rig.session->teardown();
    EXPECT_EQ(rig.session->stage(), PracticeStage::ready);
    EXPECT_FALSE(rig.session->handsFree());
    EXPECT_FALSE(rig.recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(rig.mic->deactivateCalls, 1);
    // The lists are compared in order, so swapping two of the steps fails the test as surely as
    // leaving one out.
    EXPECT_EQ(rig.audio.calls, (QStringList{"player", "voice", "scrub", "reference"}));
    // Sound that arrives after the teardown must not turn into a take.
    rig.feed(kSpeech, 1.0);
    EXPECT_TRUE(rig.store.recordings().empty());
}

} // namespace

namespace {

// A hands-free take goes through the speaking turn's gate: a clipped one is kept with its
// verdict and not assessed, as a held one is.
TEST(PracticeHandsFree, TheTurnsGateDecidesWhatIsStoredAndAssessed)
{
    // Here speech is the level fed for one second, not a length as in the table for held takes.
    // The 0 of the clipped row is therefore a loud signal, not silence.
    struct Case {
        const char *name;
        double speech;
        RecordingQuality quality;
        std::size_t assessed;
    };
    const Case cases[] = {
        {"ok", kSpeech, RecordingQuality::ok, 1},
        {"clipped", 0, RecordingQuality::tooLoud, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(true);
        rig.session->micPressed();
        settle();
        rig.feed(kRoom, 0.5);
        rig.feed(c.speech, 1.0);
        rig.feed(kRoom, 1.0);
        rig.advance(0ms);
        ASSERT_EQ(rig.session->quality(), c.quality);
        EXPECT_EQ(rig.session->stage(), PracticeStage::result);
        ASSERT_EQ(rig.store.recordings().size(), 1u);
        EXPECT_EQ(rig.store.recordings()[0].quality, caseName(c.quality));
        EXPECT_EQ(rig.takes.size(), c.assessed);
    }
}

// The turn watches the microphone while the screen listens: a stall restarts it and the take
// goes on; one that stays silent through every restart ends the listening with the hint.
TEST(PracticeHandsFree, AStalledMicrophoneIsRestartedAndOneThatStaysSilentEndsTheListening)
{
    Rig rig(true);
    rig.session->micPressed();
    settle();
    ASSERT_EQ(rig.session->stage(), PracticeStage::recording);
    rig.feed(kRoom, 0.5);
    // Taken after the start, so the check below counts restarts alone.
    const int starts = rig.mic->startCalls;
    // Time passes but no sound is fed, which is how a stall looks to the session. Two seconds
    // bring exactly one restart.
    rig.advance(2000ms);
    EXPECT_EQ(rig.mic->startCalls, starts + 1);
    EXPECT_EQ(rig.session->stage(), PracticeStage::recording);
    EXPECT_TRUE(rig.session->handsFree());
    // Sound flows again after the restart, and the same listening goes on to a stored and assessed
    // take without another press.
    rig.feed(kRoom, 0.5);
    rig.feed(kSpeech, 1.0);
    rig.feed(kRoom, 1.0);
    rig.advance(0ms);
    EXPECT_EQ(rig.session->stage(), PracticeStage::result);
    EXPECT_EQ(rig.store.recordings().size(), 1u);
    EXPECT_EQ(rig.takes.size(), 1u);

    Rig silent(true);
    silent.session->micPressed();
    settle();
    silent.feed(kRoom, 0.5);
    // Long enough for the restarts to run out, since no sound follows any of them. The end looks
    // like a silence that timed out: ready, the same hint, nothing stored.
    silent.advance(30000ms);
    EXPECT_EQ(silent.session->stage(), PracticeStage::ready);
    EXPECT_FALSE(silent.session->handsFree());
    EXPECT_EQ(silent.session->soundHint(), QString::fromUtf8(PracticeSession::kNothingHeard));
    EXPECT_FALSE(silent.recorder().state().is(RecorderState::Case::recording));
    EXPECT_TRUE(silent.store.recordings().empty());
}

} // namespace
