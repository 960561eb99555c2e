// The lesson microphone's hold to speak, retry, resumption once a microphone or model problem
// has gone, and stopAll, on a fake microphone in virtual time.
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/speech/turn/LessonMicDockModel.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/app/lessons/LessonRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using State = SpeakCheckState;

namespace {

// Puts the lesson microphone through held takes, retries, a refused microphone, a missing model
// and stopAll, then checks the dock that shows its state. The hold tests first switch hands-free
// listening off. Resuming follows a fixed order: a listen fails and leaves its request, the cause
// is removed, and resumeIfResolved() listens again for that same request. The dock gets there from
// its own events, the scene becoming active or the models becoming ready.
void handMode(LessonRig &rig) { rig.env.settings().setValue(SpeechSettings::kAutoListenKey, false); }

// A listen for "nass" that fails because the microphone is refused.
void failWithDeniedMicrophone(LessonRig &rig)
{
    // The fake input and the rig's permission object each hold the permission, so a test that
    // grants it later changes both.
    rig.input->permission = RecordPermission::denied;
    rig.input->permissionAnswer = false;
    rig.permission->value = RecordPermission::denied;
    // Although it fails, this listen leaves the word and the result action that a later resume
    // uses.
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    settle();
}

} // namespace

TEST(LessonMicHoldTest, AHeldKeyCapturesUntilReleaseAndAShortHoldLeavesTheHint)
{
    LessonRig rig;
    handMode(rig);
    // Gives the press a note to clear.
    rig.mic->finish(QStringLiteral("Say it"));
    rig.mic->press(rig.models());
    EXPECT_EQ(rig.mic->note(), "");
    EXPECT_EQ(rig.state(), State::listening);
    // The gate judges a held take as any other: the room around the word tells speech from noise.
    rig.feed(kRoom, 0.3);
    rig.feed(kSpeech, 0.6);
    rig.feed(kRoom, 0.3);
    // The press only opens the take; the word and the result action arrive with the release.
    rig.mic->release("nass", std::nullopt, rig.models(), rig.collect());
    ASSERT_TRUE(rig.mic->lastRequest());
    EXPECT_EQ(rig.mic->lastRequest()->word, "nass");
    ASSERT_TRUE(rig.assessed());
    EXPECT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.state(), State::done);

    // A quick release: the hint, no outcome; note, tries and silences untouched.
    rig.mic->setTries(1);
    rig.mic->press(rig.models());
    // A tenth of a second is too short to count as a take, whereas the hold above lasted 1.2 s and
    // was judged.
    rig.feed(kSpeech, 0.1);
    rig.mic->release("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(rig.state(), State::holdHint);
    // Still the one result of the first hold.
    EXPECT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.mic->tries(), 1);
    EXPECT_EQ(rig.mic->note(), "");
}

TEST(LessonMicHoldTest, APressStopsTheRunningJob)
{
    LessonRig rig;
    rig.mic->sayThenListen("nass", std::nullopt, "nass", std::nullopt, rig.models(), rig.collect());
    rig.mic->press(rig.models());
    EXPECT_EQ(rig.mic->note(), "");
    rig.advance(120ms);
    // The word ends only after the press. Had the job survived, it would go on from here to its
    // own listen.
    rig.finishWord();
    rig.advance(1s);
    EXPECT_EQ(rig.mic->note(), "") << "the say-then-listen job ended";
    // Neither the stopped job nor the press stores a request; for a held key that happens on
    // release.
    EXPECT_FALSE(rig.mic->lastRequest());
}

TEST(LessonMicRetryTest, RetryListensAgainForTheLastRequestOrAsksForTheHeldKey)
{
    {
        LessonRig rig;
        // The state is forced by hand, so there is an error to clear but no request to repeat.
        rig.check().setState(State::checkFailed);
        rig.mic->retry();
        EXPECT_EQ(rig.state(), State::idle) << "without a request it only clears the error";
        EXPECT_EQ(rig.mic->note(), "");
    }
    {
        LessonRig rig;
        rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
        // The first silence is retried without a word, the second brings the note that retry()
        // starts from.
        rig.silence();
        rig.silence();
        ASSERT_EQ(rig.mic->note(), LessonMic::nothingHeardNote());
        rig.mic->retry();
        EXPECT_EQ(rig.state(), State::listening);
        EXPECT_EQ(rig.mic->note(), "");
        EXPECT_EQ(rig.mic->silences(), 0);
        rig.speak();
        ASSERT_TRUE(rig.assessed());
        // retry() is given no arguments: the word and the action that receives the result both
        // come from the stored request.
        EXPECT_EQ(rig.results.size(), 1u) << "the last request's result action";
    }
    {
        LessonRig rig;
        handMode(rig);
        rig.mic->press(rig.models());
        rig.feed(kSpeech, 0.1);
        rig.mic->release("nass", std::nullopt, rig.models(), rig.collect());
        // In hand mode listening needs a held key, so a retry can only ask for it and leaves the
        // state as it is.
        rig.mic->retry();
        EXPECT_EQ(rig.mic->note(), LessonMic::holdAgainNote());
        EXPECT_EQ(rig.state(), State::holdHint) << "nothing started";
        rig.advance(1s);
        EXPECT_NE(rig.state(), State::listening);
    }
}

TEST(LessonMicRetryTest, AResolvedMicrophoneOrModelProblemResumesListeningWithItsLogLine)
{
    // The microphone refused, then allowed.
    {
        LessonRig rig;
        failWithDeniedMicrophone(rig);
        ASSERT_EQ(rig.state(), State::micDenied);
        // Asking while the cause is still there changes nothing, so it may be called at each
        // chance.
        rig.mic->resumeIfResolved(rig.models());
        EXPECT_EQ(rig.state(), State::micDenied) << "still refused";

        rig.input->permission = RecordPermission::granted;
        rig.permission->value = RecordPermission::granted;
        rig.mic->resumeIfResolved(rig.models());
        EXPECT_EQ(rig.state(), State::listening);
        // The whole log is compared: the failed listen and the resume that was turned down wrote
        // no line of their own.
        EXPECT_EQ(rig.checkLines(), QStringList{"I check: problem micDenied resolved → listening again"});
        rig.speak();
        ASSERT_TRUE(rig.assessed());
        EXPECT_EQ(rig.results.size(), 1u);
    }
    // No model until the package has loaded.
    {
        LessonRig rig;
        // Both the store's state and the loaded model go, so the tap finds nothing to judge with.
        rig.speechModels.storeState = ModelStoreState::needsDownload(1000);
        rig.speechModels.loadedModel.reset();
        rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
        ASSERT_EQ(rig.state(), State::noModel);
        rig.mic->resumeIfResolved(rig.models());
        EXPECT_EQ(rig.state(), State::noModel);

        rig.speechModels.load();
        rig.mic->resumeIfResolved(rig.models());
        EXPECT_EQ(rig.state(), State::listening);
        EXPECT_EQ(rig.checkLines().last(), "I check: problem noModel resolved → listening again");
    }
    // Any other state: nothing.
    for (const State other : {State::idle, State::nothingHeard, State::checkFailed, State::holdHint}) {
        LessonRig rig;
        // Leaves a request behind, so that it is the state, not a missing request, that keeps the
        // resume from listening.
        rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
        rig.mic->finish();
        rig.check().setState(other);
        rig.mic->resumeIfResolved(rig.models());
        EXPECT_EQ(rig.state(), other) << rawValue(other).toStdString();
        EXPECT_TRUE(rig.checkLines().filter("resolved").isEmpty());
    }
}

TEST(LessonMicStopTest, StopAllSilencesEverythingAndHandsTheSessionBackToTheLibrary)
{
    LessonRig rig;
    // A word with a recording, played while the microphone records.
    QTemporaryDir dir;
    // With a recording of its own, "nass" plays from the library and not from the synthesizer.
    test::ReferencePack pack;
    pack.addClip("nass", "nass", test::pcm16Bytes(test::indexSamples(16000)));
    pack.write(QDir(dir.path()));
    rig.library.load(dir.path());
    // Warmed first, so the library starts playing beside a live recorder and leaves the audio
    // session to it.
    rig.mic->warm();
    rig.mic->say("nass", rig.models());
    EXPECT_TRUE(rig.library.isPlaying());
    EXPECT_FALSE(rig.library.managesSession());
    rig.mic->setTries(2);
    // Two taps with a finish() between them leave a stored request, a cleared-up first listen and
    // a second one running for stopAll() to end.
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    rig.mic->finish(QStringLiteral("Well done"));
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    ASSERT_EQ(rig.state(), State::listening);

    rig.mic->stopAll(rig.models());
    EXPECT_EQ(rig.state(), State::idle);
    // The recording stops, but the audio session is not deactivated with it.
    EXPECT_FALSE(rig.check().recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(rig.input->deactivateCalls, 0) << "the audio session stays";
    EXPECT_FALSE(rig.library.isPlaying());
    EXPECT_FALSE(rig.library.isTicking());
    // With nothing recording any more, the library manages the session for its own playback again.
    EXPECT_TRUE(rig.library.managesSession());
    EXPECT_FALSE(rig.mic->voice().speaker().isSpeaking());
    // What the screen set stays.
    EXPECT_EQ(rig.mic->tries(), 2);
    // Unlike reset(), which clears both, stopAll() keeps the tries and the request.
    EXPECT_TRUE(rig.mic->lastRequest());
    // Speech and a second of time come too late: neither an open take nor a delayed job may still
    // hand over a result.
    rig.feed(kSpeech, 1.0);
    rig.advance(1s);
    EXPECT_TRUE(rig.results.empty());
}

TEST(LessonMicDockTest, TheDockResumesOnlyWhileItShowsTheMicrophone)
{
    // The learner comes back from allowing the microphone.
    for (const bool showsMic : {false, true}) {
        LessonRig rig;
        LessonMicDockModel dock;
        dock.setMic(rig.mic.get());
        dock.setModels(rig.models());
        dock.setShowsMic(showsMic);
        // The dock is set up before the failure, as on a screen that is already open when the
        // microphone is refused.
        failWithDeniedMicrophone(rig);
        rig.input->permission = RecordPermission::granted;
        rig.permission->value = RecordPermission::granted;
        dock.sceneBecameActive();
        // A dock that hides the microphone leaves the problem standing even though it could be
        // resolved; one that shows it resumes and logs once.
        EXPECT_EQ(rig.state(), showsMic ? State::listening : State::micDenied) << showsMic;
        EXPECT_EQ(rig.checkLines().filter("resolved").size(), showsMic ? 1 : 0) << showsMic;
    }
    // The package finishes loading.
    LessonRig rig;
    LessonMicDockModel dock;
    dock.setMic(rig.mic.get());
    dock.setModels(rig.models());
    rig.speechModels.storeState = ModelStoreState::needsDownload(1000);
    rig.speechModels.loadedModel.reset();
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    ASSERT_EQ(rig.state(), State::noModel);
    rig.speechModels.load();
    // The test asks for no resume itself: telling the dock that the models are ready is enough to
    // bring the listen back.
    dock.setModelsReady(true);
    EXPECT_EQ(rig.state(), State::listening);
}

TEST(LessonMicDockTest, TheKeyShowsListeningHearingJudgingAndPausedAsTheyHappen)
{
    using Key = LessonMicDockModel::KeyState;
    LessonRig rig;
    LessonMicDockModel dock;
    dock.setMic(rig.mic.get());
    std::vector<Key> shown;
    // Logs each change, so the short judging phase is caught even though no check below could read
    // it in time.
    QObject::connect(&dock, &LessonMicDockModel::keyStateChanged, [&] { shown.push_back(dock.keyState()); });
    EXPECT_EQ(dock.keyState(), Key::Idle);

    // A take: listening in the room, the voice heard, the take judged, the verdict.
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(dock.keyState(), Key::Listening);
    rig.feed(kRoom, 0.3);
    EXPECT_EQ(dock.keyState(), Key::Listening) << "the room is not a voice";
    rig.feed(kSpeech, 0.5);
    EXPECT_EQ(dock.keyState(), Key::HearingSpeech);
    // The room sound after the word closes the take and hands it over to be judged.
    rig.feed(kRoom, 0.6);
    ASSERT_TRUE(rig.assessed());
    EXPECT_EQ(dock.keyState(), Key::Idle);
    // Idle is missing at the front, since the dock began there without a change to report.
    EXPECT_EQ(shown, (std::vector<Key>{Key::Listening, Key::HearingSpeech, Key::Judging, Key::Idle}));

    // A tap once listening has shown pauses; the next listens again.
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    // Without this wait the tap would fall within the grace and the key would go on listening.
    rig.advance(LessonMic::kTapGrace);
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(dock.keyState(), Key::Paused);
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(dock.keyState(), Key::Listening);
}
