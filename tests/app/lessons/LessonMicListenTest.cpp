// The lesson microphone's listening on a fake microphone in virtual time: say then listen, the
// one silent retry, the setting that switches hands-free listening, the tap that pauses and
// resumes, the wait for an attempt still being assessed, and the delayed listens.
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/lessons/LessonRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using State = SpeakCheckState;

namespace {

// Follows a LessonMic through saying a word, listening, retrying, pausing and stopping, on a rig
// whose microphone is fake and whose time is virtual. A test starts a job, ends the word or feeds
// sound, moves the clock and then reads the state, the note, the silence count and the results
// handed back. The hands-free setting decides whether a job goes on to listen after the word, so
// it is set before the job it should govern. An invalid QVariant removes the key, which tests the
// default.
void setHandsFree(LessonRig &rig, const QVariant &value)
{
    if (value.isValid())
        rig.env.settings().setValue(SpeechSettings::kAutoListenKey, value);
    else
        rig.env.settings().remove(SpeechSettings::kAutoListenKey);
}

// Says "nass" and lets it sound to its end: the job then listens (hands-free) or ends.
void sayAndFinish(LessonRig &rig)
{
    rig.mic->sayThenListen("nass", std::nullopt, "nass", std::nullopt, rig.models(), rig.collect());
    rig.advance(120ms);
    rig.finishWord();
    // The job goes on 280 ms after the word has ended; at 279 ms it still waits, as the sayAndWait
    // test shows.
    rig.advance(30ms + 250ms);
}

} // namespace

TEST(LessonMicListenTest, SayThenListenPlaysTheWordUnderItsNoteThenListensAndHandsOverTheOutcome)
{
    LessonRig rig;
    // The first word and its "nas" are what is spoken; the second word and its article are what
    // the learner is then checked on.
    rig.mic->sayThenListen("nass", QStringLiteral("nas"), "nass", std::nullopt, rig.models(), rig.collect());
    // The microphone was warmed first, so the word is played with the recorder live.
    EXPECT_EQ(rig.mic->note(), LessonMic::listenNote());
    // Asserted rather than expected, because the next lines index the first spoken word.
    ASSERT_EQ(rig.wordsSpoken(), 1u);
    EXPECT_EQ(rig.synth().spoken()[0].text, "nass");
    EXPECT_EQ(rig.synth().spoken()[0].ipa, "nas");
    // With the recorder live, neither the synthesizer nor the library of recordings may manage the
    // audio session.
    EXPECT_FALSE(rig.mic->voice().speaker().managesSession());
    EXPECT_FALSE(rig.library.managesSession());

    // A whole second passes with the word unfinished: the listen waits for the word's real end,
    // not for a timer, so a long word is not taken for the learner's voice.
    rig.advance(1s);
    EXPECT_EQ(rig.state(), State::idle) << "not listening while the word sounds";
    rig.finishWord();
    rig.advance(30ms);
    EXPECT_EQ(rig.state(), State::idle) << "the pause after the word";
    rig.advance(250ms);
    EXPECT_EQ(rig.state(), State::listening);
    EXPECT_EQ(rig.mic->note(), "");
    // The request is stored when listening starts and is what retry() later goes back to.
    ASSERT_TRUE(rig.mic->lastRequest());
    EXPECT_EQ(rig.mic->lastRequest()->word, "nass");

    rig.speak();
    ASSERT_TRUE(rig.assessed());
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_FALSE(rig.results[0].phones.empty());
    EXPECT_EQ(rig.state(), State::done);
    EXPECT_EQ(rig.assessments.seen(), std::vector<std::string>{"nass"});
}

TEST(LessonMicListenTest, InHandModeTheJobEndsAfterTheWord)
{
    LessonRig rig;
    setHandsFree(rig, false);
    sayAndFinish(rig);
    EXPECT_EQ(rig.state(), State::idle);
    EXPECT_EQ(rig.mic->note(), "");
    // Saying a word leaves no request behind; only a listen does.
    EXPECT_FALSE(rig.mic->lastRequest());
    rig.feed(kRoom, 6.0);
    EXPECT_EQ(rig.state(), State::idle) << "nothing listens";
}

TEST(LessonMicListenTest, OneSilentRetryFollowsASilenceWhenHandsFreeListeningIsOn)
{
    struct Example {
        const char *what;
        QVariant setting;
        int attempts; // hands-free attempts before the note
    };
    // Only a stored false, or the text "false", switches hands-free listening off. A missing key,
    // an unreadable text and even the number 0 all count as on.
    const Example examples[] = {
        {"on", true, 2},
        {"absent", QVariant(), 2},
        {"not a Boolean", QStringLiteral("maybe"), 2},
        {"a number", 0, 2},
        {"off", false, 1},
        {"off, read back from the file", QStringLiteral("false"), 1},
    };
    for (const Example &e : examples) {
        LessonRig rig;
        setHandsFree(rig, e.setting);
        // A tap listens at once in either mode.
        rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
        ASSERT_EQ(rig.state(), State::listening) << e.what;
        // Covers the silences that are followed by a new listen: one when two attempts are
        // expected, none when one is. The silence after the loop is the one that brings the note.
        for (int attempt = 1; attempt < e.attempts; ++attempt) {
            rig.silence();
            EXPECT_EQ(rig.state(), State::listening) << e.what << ": listens again at once";
            EXPECT_EQ(rig.mic->note(), "") << e.what;
        }
        rig.silence();
        EXPECT_EQ(rig.state(), State::nothingHeard) << e.what;
        EXPECT_EQ(rig.mic->note(), LessonMic::nothingHeardNote()) << e.what;
        // The last silence counts too, so two attempts leave 2.
        EXPECT_EQ(rig.mic->silences(), e.attempts) << e.what;
        rig.feed(kRoom, 6.0);
        EXPECT_EQ(rig.state(), State::nothingHeard) << e.what << ": no further attempt";
        // Each attempt writes one log line, so a hidden third attempt would show up here.
        EXPECT_EQ(rig.checkLines().size(), e.attempts) << e.what;
        EXPECT_TRUE(rig.results.empty());
    }
}

TEST(LessonMicListenTest, AnOutcomeAfterASilenceStartsTheCountAgain)
{
    LessonRig rig;
    sayAndFinish(rig);
    rig.silence();
    EXPECT_EQ(rig.mic->silences(), 1);
    rig.speak();
    ASSERT_TRUE(rig.assessed());
    ASSERT_EQ(rig.results.size(), 1u);
    // A verdict ends the run of silences, taking the count from 1 back to 0.
    EXPECT_EQ(rig.mic->silences(), 0);

    // The next word: again one silent retry before the note.
    sayAndFinish(rig);
    // Had the count stayed at 1, this silence would be the second and would bring the note instead
    // of a new listen.
    rig.silence();
    EXPECT_EQ(rig.state(), State::listening);
    EXPECT_EQ(rig.mic->note(), "");
    rig.silence();
    EXPECT_EQ(rig.mic->note(), LessonMic::nothingHeardNote());
}

TEST(LessonMicListenTest, ATapPausesAListenAndTheNextListensAtOnceWithoutPlayingTheWord)
{
    LessonRig rig;
    sayAndFinish(rig);
    // Leaves the count at 1, so that its return to 0 after the pause can be seen.
    rig.silence();
    ASSERT_EQ(rig.mic->silences(), 1);
    ASSERT_EQ(rig.state(), State::listening);

    // The key has shown listening for a moment: a tap pauses.
    rig.advance(LessonMic::kTapGrace);
    // With the full grace gone by, the tap pauses; one millisecond earlier it would leave the
    // listen running.
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(rig.state(), State::idle);
    EXPECT_EQ(rig.mic->note(), LessonMic::pausedNote());
    // A pause also rules out the automatic retry: more room sound must not bring the listen back.
    rig.feed(kRoom, 6.0);
    EXPECT_EQ(rig.state(), State::idle) << "paused";

    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(rig.state(), State::listening);
    EXPECT_EQ(rig.mic->note(), "");
    EXPECT_EQ(rig.mic->silences(), 0);
    // The one word spoken is from sayAndFinish(); resuming by tap goes straight to listening.
    EXPECT_EQ(rig.wordsSpoken(), 1u) << "no word played";
    rig.silence();
    EXPECT_EQ(rig.state(), State::listening) << "the silence count started from 0";
}

// The key turns to listening as the learner taps what still read "Tap the microphone and
// speak": they mean to speak, and the check goes on listening.
TEST(LessonMicListenTest, ATapAsListeningBeginsNeverPausesIt)
{
    LessonRig rig;
    sayAndFinish(rig);
    rig.silence();
    ASSERT_EQ(rig.state(), State::listening);
    // The last millisecond at which a tap still counts as meaning to speak.
    rig.advance(LessonMic::kTapGrace - 1ms);
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(rig.state(), State::listening);
    EXPECT_EQ(rig.mic->note(), "");
    rig.speak();
    ASSERT_TRUE(rig.assessed());
    EXPECT_EQ(rig.results.size(), 1u) << "what the learner said was checked";
}

TEST(LessonMicListenTest, ATapWhileAnAttemptIsAssessedDropsItsOutcomeAndListensOnceTheCheckIsFree)
{
    LessonRig rig;
    sayAndFinish(rig);
    // Closed before the learner speaks, so the assessment hangs and the tap is sure to arrive
    // while it runs.
    rig.gate.close();
    rig.speak();
    ASSERT_EQ(rig.state(), State::assessing);

    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(rig.state(), State::assessing) << "a stop leaves an assessment running";
    // The tapped listen looks every 50 ms whether the check is free. Both waits find it busy, and
    // neither may break off the assessment.
    rig.advance(50ms);
    rig.advance(50ms);
    EXPECT_EQ(rig.state(), State::assessing);

    rig.gate.open();
    ASSERT_TRUE(rig.assessed());
    EXPECT_TRUE(rig.results.empty()) << "the cancelled attempt's outcome is dropped";
    // The assessment ran to its own end; only the handing over of its outcome was cancelled.
    EXPECT_EQ(rig.state(), State::done);
    rig.advance(50ms);
    EXPECT_EQ(rig.state(), State::listening) << "the next poll finds the check free";

    rig.speak();
    ASSERT_TRUE(rig.assessed());
    // One result, from the new attempt alone.
    EXPECT_EQ(rig.results.size(), 1u);
}

TEST(LessonMicListenTest, ResetDuringSayThenListenEndsTheJobAndForgetsTheWord)
{
    LessonRig rig;
    sayAndFinish(rig);
    rig.silence();
    // Together with the silence and the request from before, this gives reset() something to clear
    // in each field checked below.
    rig.mic->setTries(2);
    rig.mic->sayThenListen("nass", std::nullopt, "nass", std::nullopt, rig.models(), rig.collect());
    ASSERT_EQ(rig.mic->note(), LessonMic::listenNote());

    rig.mic->reset();
    EXPECT_EQ(rig.mic->note(), "");
    EXPECT_EQ(rig.mic->tries(), 0);
    EXPECT_EQ(rig.mic->silences(), 0);
    EXPECT_FALSE(rig.mic->lastRequest());
    // The word's end arrives after the reset. A job still waiting for it would start listening
    // within the second that follows.
    rig.finishWord();
    rig.advance(1s);
    EXPECT_EQ(rig.state(), State::idle) << "the job ended without listening";
    EXPECT_EQ(rig.mic->note(), "");
}

TEST(LessonMicListenTest, ADelayedListenWaitsItsDelayAndEndsWhenResetMeanwhile)
{
    LessonRig rig;
    rig.mic->finish(QStringLiteral("Right!"));
    // Starting the delayed listen does not touch the note, so the praise stays readable until
    // listening begins.
    rig.mic->listenAfter(600ms, "nass", std::nullopt, rig.models(), rig.collect());
    EXPECT_EQ(rig.mic->note(), "Right!") << "the note stays";
    rig.advance(599ms);
    EXPECT_EQ(rig.state(), State::idle);
    rig.advance(1ms);
    EXPECT_EQ(rig.state(), State::listening);

    rig.mic->reset();
    // Reset halfway, at 300 of 600 ms; the second after it runs well past the moment the listen
    // was due.
    rig.mic->listenAfter(600ms, "nass", std::nullopt, rig.models(), rig.collect());
    rig.advance(300ms);
    rig.mic->reset();
    rig.advance(1s);
    EXPECT_EQ(rig.state(), State::idle);
    EXPECT_EQ(rig.mic->note(), "");
}

TEST(LessonMicListenTest, TheRepeatJobShowsTheScreensNoteThenReplaysTheWordAndListens)
{
    LessonRig rig;
    rig.mic->repeatThenListen(QStringLiteral("Almost – listen again"), "nass", std::nullopt, "nass", std::nullopt,
                              rig.models(), rig.collect());
    EXPECT_EQ(rig.mic->note(), "Almost – listen again");
    // The screen's note has 2200 ms to be read before the word plays: at 2199 nothing is spoken,
    // at 2200 it is.
    rig.advance(2199ms);
    EXPECT_EQ(rig.wordsSpoken(), 0u);
    rig.advance(1ms);
    EXPECT_EQ(rig.wordsSpoken(), 1u);
    EXPECT_EQ(rig.mic->note(), LessonMic::listenNote());
    // From here on the job keeps the same times as a plain say-then-listen, with 280 ms after the
    // word.
    rig.advance(120ms);
    rig.finishWord();
    rig.advance(280ms);
    EXPECT_EQ(rig.state(), State::listening);
    EXPECT_EQ(rig.mic->note(), "");
}

TEST(LessonMicListenTest, AMissedArticleListensAgainOnceThenAsksForATap)
{
    LessonRig rig;
    const auto die = std::optional(Article::die);
    // The first miss raises tries to 1 and listens by itself after 800 ms, keeping the article in
    // the request.
    rig.mic->missedArticle("nass", die, rig.models(), rig.collect());
    EXPECT_EQ(rig.mic->tries(), 1);
    EXPECT_EQ(rig.mic->note(), "");
    rig.advance(799ms);
    EXPECT_EQ(rig.state(), State::idle);
    rig.advance(1ms);
    EXPECT_EQ(rig.state(), State::listening);
    ASSERT_TRUE(rig.mic->lastRequest());
    EXPECT_EQ(rig.mic->lastRequest()->article, die);

    // Tries is now 2, so the learner is asked to tap. The listen begun after the first miss still
    // runs and is left alone.
    rig.mic->missedArticle("nass", die, rig.models(), rig.collect());
    EXPECT_EQ(rig.mic->tries(), 2);
    EXPECT_EQ(rig.mic->note(), LessonMic::articleNote());
    EXPECT_EQ(rig.state(), State::listening) << "the second miss starts nothing";

    // Hand mode: the note goes, nothing listens.
    setHandsFree(rig, false);
    // Puts tries back to 0, so the next miss is a first one again and only the setting can keep it
    // from listening.
    rig.mic->reset();
    rig.mic->finish(QStringLiteral("Which article?"));
    rig.mic->missedArticle("nass", die, rig.models(), rig.collect());
    EXPECT_EQ(rig.mic->note(), "");
    rig.advance(1s);
    EXPECT_EQ(rig.state(), State::idle);
}

TEST(LessonMicListenTest, SayAndWaitPlaysTheWordWithoutListeningAndReturnsOnceItHasSounded)
{
    LessonRig rig;
    // The tap gets the microphone recording and finish() leaves a note, so both the session rule
    // and the clearing of the note can be checked.
    rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
    rig.mic->finish(QStringLiteral("Right!"));
    bool done = false;
    // The callback runs only when the word has ended and the 280 ms after it are over.
    rig.mic->sayAndWait("nass", rig.models(), QStringLiteral("nas"), nullptr, [&] { done = true; });
    EXPECT_EQ(rig.mic->note(), "");
    ASSERT_EQ(rig.wordsSpoken(), 1u);
    EXPECT_FALSE(rig.mic->voice().speaker().managesSession()) << "the microphone records";
    rig.advance(120ms);
    rig.finishWord();
    rig.advance(279ms);
    EXPECT_FALSE(done);
    rig.advance(1ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(rig.state(), State::idle);
}

TEST(LessonMicListenTest, ATakeTheQualityGateRefusesIsNotAssessedAndItsSentenceBecomesTheNote)
{
    // Hands-free and held alike; lessons, dialogs and races all listen through this session.
    for (const bool handsFree : {true, false}) {
        LessonRig rig;
        setHandsFree(rig, handsFree);
        if (handsFree) {
            rig.mic->tap("nass", std::nullopt, rig.models(), rig.collect());
            settle();
            ASSERT_EQ(rig.state(), State::listening);
        } else {
            rig.mic->press(rig.models());
        }
        // The clipped stretch sits between two stretches of room sound. The 0.6 s at the end lets
        // a hands-free take close by itself; a held one waits for the release.
        rig.feed(kRoom, 0.3);
        rig.feed(0, 0.5); // clipped
        rig.feed(kRoom, 0.6);
        if (!handsFree)
            rig.mic->release("nass", std::nullopt, rig.models(), rig.collect());
        settle();
        EXPECT_EQ(rig.state(), State::poorTake) << handsFree;
        EXPECT_EQ(rig.check().quality(), RecordingQuality::tooLoud) << handsFree;
        EXPECT_TRUE(rig.assessments.seen().empty()) << handsFree;
        EXPECT_TRUE(rig.results.empty()) << handsFree;
        EXPECT_EQ(rig.mic->note(), "Too loud or distorted. Please hold the phone a little further away.") << handsFree;
        // With the count untouched, the learner still has the silent retry after a take that was
        // too loud.
        EXPECT_EQ(rig.mic->silences(), 0) << "a refused take is no silence";
    }
}
