// One try of the syllable drill in virtual time: the reference from the clip or the system
// voice, its spans, the cut that is played, hands-free listening, the take's correction by the
// reference and its verdict, the log line, and the failure paths (no model, no microphone,
// nothing heard, a failed run, the sheet going while work is under way).
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/foundation/time/SerialQueue.h"
#include "app/practice/DrillSession.h"
#include "tests/app/practice/DrillRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Runs single tries of DrillSession in virtual time and checks each state on the way: preparing,
// playing, listening, assessing, and then passed, notYet, poorTake or failed. Nothing moves by
// itself: a test starts the try, answers the reference's run, lets the syllable play out, advances
// the clock past the arming delay, feeds the microphone and answers the take's run. startAndPlay
// does the first half of that for tests about the second. Tests that need a rig without a clip, or
// a fresh one, build their own beside the fixture's. The last test runs the turn's assessment on a
// real worker queue instead.
const IndexRange kLastThree{2, 5};

struct DrillSessionTest : ::testing::Test {
    // The default range {2, 5} is half-open and picks "n", "t" and "ə" of the five phones, with
    // the flagged "ə" as the focus. The blanks and line break around the word are there to be
    // trimmed: the log lines below show 'Tante' without them.
    std::unique_ptr<DrillSession> make(PhoneResults phones = tanteTake(), IndexRange range = kLastThree)
    {
        auto session = std::make_unique<DrillSession>(rig.services(), QStringLiteral(" Tante \n"), std::move(phones), range);
        session->setSyllableText(QStringLiteral("nte"));
        return session;
    }
    // Starts a try with the reference assessed as `spans` and lets the syllable play out.
    void startAndPlay(DrillSession &session, std::optional<PhoneResults> spans = tanteSpans())
    {
        session.startTry();
        rig.answer(std::move(spans));
        played = rig.playOut();
        rig.advance(0.2);
    }
    QStringList drillLines() const { return rig.env.logLines().filter(QStringLiteral("drill ")); }

    DrillRig rig;
    std::vector<float> played;
};

TEST_F(DrillSessionTest, PlaysTheCutSyllableListensAndJudgesTheFocusSound)
{
    auto session = make();
    QSignalSpy succeeded(session.get(), &DrillSession::succeeded);
    session->startTry();
    EXPECT_EQ(session->state(), DrillState::preparing);
    ASSERT_EQ(rig.runs().size(), 1u);
    // The reference is aligned with all five phones although three are drilled, because the spans
    // of the whole word are what tells where the syllable lies in the clip.
    EXPECT_EQ(rig.runs()[0].phones, (std::vector<std::string>{"t", "a", "n", "t", "ə"}));
    EXPECT_EQ(rig.runs()[0].samples.size(), 16000u); // the whole clip
    EXPECT_TRUE(rig.library.managesSession());

    rig.answer(tanteSpans());
    EXPECT_EQ(session->state(), DrillState::playing);
    EXPECT_TRUE(session->recorder().state().is(RecorderState::Case::recording));
    // The recorder is already running while the syllable plays, so both players must leave the
    // audio session alone; ending it after playback would cut off the recording.
    EXPECT_FALSE(rig.library.managesSession());
    EXPECT_FALSE(rig.speaker.managesSession());
    ASSERT_TRUE(rig.library.isPlaying());
    const auto out = rig.playOut();
    // Clip sample i holds i / 32768: the cut runs from sample 4000 to 14719.
    ASSERT_GE(out.size(), 10720u);
    EXPECT_EQ(std::lround(out.front() * 32768), 4000);
    // The last sample of the cut is 4000 + 10719 = 14719. At 16000 samples a second the 10720
    // samples run from 0.25 s to 0.92 s of the clip.
    EXPECT_EQ(std::lround(out[10719] * 32768), 14719);

    rig.advance(0.1);
    EXPECT_EQ(session->state(), DrillState::playing); // armed 0.15 s after the syllable ended
    rig.advance(0.1);
    ASSERT_EQ(session->state(), DrillState::listening);
    EXPECT_DOUBLE_EQ(session->armedAt(), 0.0);

    rig.say();
    ASSERT_EQ(session->state(), DrillState::assessing);
    EXPECT_FALSE(session->recorder().state().is(RecorderState::Case::recording));
    EXPECT_GT(session->micLevel(), 0.0);
    ASSERT_EQ(rig.runs().size(), 2u);
    EXPECT_EQ(rig.runs()[1].phones, (std::vector<std::string>{"n", "t", "ə"}));
    // The trigger's cut: 0.25 s before the first loud chunk (heard at 0.6 s) to 0.3 s after the
    // last (at 1.1 s).
    EXPECT_DOUBLE_EQ(double(rig.runs()[1].samples.size()) / 16000, 1.05);

    // The focus is the flagged "ə": said uncertain, it passes.
    rig.answer(PhoneResults{phone("n", Verdict::flagged), phone("t", Verdict::fine), phone("ə", Verdict::uncertain)});
    EXPECT_EQ(session->state(), DrillState::passed);
    EXPECT_EQ(succeeded.count(), 1);
    ASSERT_TRUE(session->result());
    EXPECT_EQ(session->result()->size(), 3u);
    // The flagged "n" is logged but does not count against the try, since the focus alone decides
    // when the take has all its sounds.
    EXPECT_EQ(drillLines(), QStringList{QString::fromUtf8("drill 'Tante' «nte» -> ok [n:flagged t:fine ə:uncertain]")});
}

TEST_F(DrillSessionTest, TheReferenceCorrectsATakeOfTheSameLengthOnly)
{
    struct Case {
        const char *name;
        std::optional<PhoneResults> spans;
        PhoneResults take;
        DrillState state;
        // Shows whether the correction took place: a flag that the reference shares becomes
        // uncertain and not checkable, while an uncorrected phone stays checkable.
        bool lastCheckable;
    };
    const Case cases[] = {
        // The reference flags "ə" too: the learner's flag turns uncertain and cannot fail.
        {"reference flags it", tanteSpans(Verdict::flagged),
         {phone("n", Verdict::fine), phone("t", Verdict::fine), phone("ə", Verdict::flagged)}, DrillState::passed, false},
        {"reference fine", tanteSpans(),
         {phone("n", Verdict::fine), phone("t", Verdict::fine), phone("ə", Verdict::flagged)}, DrillState::notYet, true},
        // Fewer sounds than the syllable: judged as it is, by "nothing flagged".
        {"short take", tanteSpans(Verdict::flagged), {phone("n", Verdict::fine), phone("t", Verdict::flagged)},
         DrillState::notYet, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto session = make();
        startAndPlay(*session, c.spans);
        ASSERT_EQ(session->state(), DrillState::listening);
        rig.say();
        rig.answer(c.take);
        EXPECT_EQ(session->state(), c.state);
        EXPECT_EQ(session->result()->back().checkable, c.lastCheckable);
    }
}

TEST_F(DrillSessionTest, ATakeWithNoSoundsIsAgainNotAPass)
{
    auto session = make();
    QSignalSpy succeeded(session.get(), &DrillSession::succeeded);
    startAndPlay(*session);
    rig.say();
    // An empty take has nothing flagged, so the "nothing flagged" rule for takes of another length
    // would let it pass. It has to be turned down before that rule applies.
    rig.answer(PhoneResults{});
    EXPECT_EQ(session->state(), DrillState::notYet);
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_EQ(drillLines(), QStringList{QString::fromUtf8("drill 'Tante' «nte» -> again []")});
}

TEST_F(DrillSessionTest, WithoutAFittingReferenceTheSystemVoiceSaysTheWholeWord)
{
    struct Case {
        const char *name;
        bool clip;
        std::optional<std::vector<float>> rendered;
        std::optional<PhoneResults> spans; // when a reference exists
        // Counts the reference's runs: none when there is no audio to align, one when the answer
        // has one phone for five and so cannot give the syllable's place, and two when the run
        // fails and is repeated.
        std::size_t runsBeforeListening;
    };
    const Case cases[] = {
        {"nothing rendered", false, std::nullopt, std::nullopt, 0},
        {"rendered, spans of another length", false, std::vector<float>(12000, 0.1f), PhoneResults{phone("t", Verdict::fine)}, 1},
        // The turn tries a failed run once more.
        {"clip, its assessment failed", true, std::nullopt, std::nullopt, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrillRig local(c.clip);
        local.ipas[QStringLiteral("Tante")] = QStringLiteral("ˈtantə");
        DrillSession session(local.services(), QStringLiteral("Tante"), tanteTake(), kLastThree);
        session.startTry();
        if (!c.clip) {
            ASSERT_EQ(local.renders.size(), 1u);
            EXPECT_EQ(local.renders[0].ipa, std::optional<QString>(QStringLiteral("ˈtantə")));
            local.renders[0].done(c.rendered);
            settle();
        }
        for (std::size_t run = 0; run < c.runsBeforeListening; ++run)
            local.answer(c.spans);
        EXPECT_EQ(local.runs().size(), c.runsBeforeListening);
        ASSERT_EQ(session.state(), DrillState::playing);
        EXPECT_FALSE(local.library.isPlaying());
        const auto &spoken = local.backend->made(0)->spoken();
        ASSERT_EQ(spoken.size(), 1u);
        // Without usable spans the syllable cannot be cut out, so the voice gets the whole word
        // and not "nte".
        EXPECT_EQ(spoken[0].text, QStringLiteral("Tante"));
        local.backend->made(0)->finishSpeaking();
        settle();
        local.advance(0.2);
        ASSERT_EQ(session.state(), DrillState::listening);
        local.say();
        // With no reference to compare, the flag on the focus "ə" stands and the try is not
        // passed. The same take would pass against a reference that flags "ə" too.
        local.answer(PhoneResults{phone("n", Verdict::fine), phone("t", Verdict::fine), phone("ə", Verdict::flagged)});
        EXPECT_EQ(session.state(), DrillState::notYet); // its own verdicts, uncorrected
    }
}

TEST_F(DrillSessionTest, TheSystemVoiceIsWaitedForAtMostFiveSeconds)
{
    DrillRig local(false);
    DrillSession session(local.services(), QStringLiteral("Tante"), tanteTake(), kLastThree);
    session.startTry();
    local.renders[0].done(std::nullopt);
    settle();
    ASSERT_TRUE(local.speaker.isSpeaking());
    local.advance(4.9);
    EXPECT_EQ(session.state(), DrillState::playing);
    // The voice is never told to finish. At 4.9 s the try still waits; 5.2 s leaves room for the
    // five-second limit and the 0.15 s before listening is armed.
    local.advance(0.3);
    EXPECT_EQ(session.state(), DrillState::listening);
}

TEST_F(DrillSessionTest, NoModelFailsAtOnceAndAgainReusesTheReference)
{
    // A missing lexicon alone is enough to fail the try, before the recorder starts or a run is
    // asked for.
    rig.models.loadedLexicon.reset();
    auto session = make();
    session->startTry();
    EXPECT_EQ(session->state(), DrillState::failed);
    EXPECT_TRUE(rig.runs().empty());
    EXPECT_FALSE(session->recorder().state().is(RecorderState::Case::recording));

    rig.models.load();
    startAndPlay(*session);
    ASSERT_EQ(session->state(), DrillState::listening);
    rig.say();
    // Two failed answers are needed: the first makes the turn repeat the run, and the second fails
    // the try.
    rig.answer(std::nullopt); // the take's run failed, and once more
    rig.answer(std::nullopt);
    EXPECT_EQ(session->state(), DrillState::failed);
    EXPECT_TRUE(drillLines().isEmpty());

    const std::size_t runs = rig.runs().size();
    session->startTry();
    // With the spans kept from the try before, the new one skips preparing and goes straight to
    // playing.
    EXPECT_EQ(rig.runs().size(), runs); // reference and spans are kept
    EXPECT_EQ(session->state(), DrillState::playing);
    EXPECT_FALSE(session->result());
}

TEST_F(DrillSessionTest, NothingHeardForSixSecondsIsNotYetWithoutALogLine)
{
    auto session = make();
    startAndPlay(*session);
    ASSERT_EQ(session->state(), DrillState::listening);
    // Room noise keeps the chunks coming, so this is a learner who says nothing and not a stalled
    // microphone. After six seconds the try ends as notYet; the extra half second makes sure the
    // limit is passed.
    rig.feed(DrillRig::kRoom, 6.5);
    EXPECT_EQ(session->state(), DrillState::notYet);
    EXPECT_FALSE(session->result());
    EXPECT_FALSE(session->recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(rig.runs().size(), 1u);
    EXPECT_TRUE(drillLines().isEmpty());
}

TEST_F(DrillSessionTest, ATakeTheQualityGateRefusesIsNotScoredAndShowsTheGatesSentence)
{
    auto session = make();
    startAndPlay(*session);
    ASSERT_EQ(session->state(), DrillState::listening);
    const std::size_t runs = rig.runs().size();
    rig.feed(DrillRig::kRoom, 0.5);
    rig.feed(0, 0.6); // clipped
    // The quiet second after the loud stretch lets the trigger end the take; the gate judges it
    // before a run is asked for.
    rig.feed(DrillRig::kRoom, 1.0);
    EXPECT_EQ(session->state(), DrillState::poorTake);
    EXPECT_EQ(session->quality(), RecordingQuality::tooLoud);
    EXPECT_EQ(rig.runs().size(), runs) << "the take was not scored";
    EXPECT_FALSE(session->result());
    EXPECT_TRUE(drillLines().isEmpty());
    EXPECT_EQ(DrillStates::text(session->state(), session->quality()),
              "Too loud or distorted. Please hold the phone a little further away.");
    EXPECT_TRUE(DrillStates::canTryAgain(session->state()));
}

// The turn watches the microphone while the drill listens: a stall restarts it and the try goes
// on; one that stays silent through every restart fails the try instead of listening for ever.
TEST_F(DrillSessionTest, AStalledMicrophoneIsRestartedAndOneThatStaysSilentFailsTheTry)
{
    auto session = make();
    startAndPlay(*session);
    ASSERT_EQ(session->state(), DrillState::listening);
    const int starts = rig.mic->startCalls;
    // Time passes but no chunk is fed, which is how a stall looks to the turn. Two seconds bring
    // exactly one restart.
    rig.advance(2.0);
    EXPECT_EQ(rig.mic->startCalls, starts + 1);
    EXPECT_EQ(session->state(), DrillState::listening);
    rig.say();
    EXPECT_EQ(session->state(), DrillState::assessing);
    ASSERT_EQ(rig.pendingRuns(), 1u);
    rig.answer(PhoneResults{phone("n", Verdict::fine), phone("t", Verdict::fine), phone("ə", Verdict::fine)});
    EXPECT_EQ(session->state(), DrillState::passed);

    DrillRig local;
    DrillSession silent(local.services(), QStringLiteral("Tante"), tanteTake(), kLastThree);
    silent.startTry();
    local.answer(tanteSpans());
    local.playOut();
    local.advance(0.2);
    ASSERT_EQ(silent.state(), DrillState::listening);
    // Thirty seconds without a chunk are enough to use up the restarts. The result is failed,
    // unlike the notYet after six seconds of room noise, because nothing was recorded that could
    // be judged.
    local.advance(30);
    EXPECT_EQ(silent.state(), DrillState::failed);
    EXPECT_FALSE(silent.recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(local.runs().size(), 1u) << "nothing was scored";
}

TEST_F(DrillSessionTest, AMicrophoneThatDoesNotStartStillPlaysTheSyllableThenFails)
{
    rig.mic->startError = AudioInputError(QStringLiteral("busy"), 1);
    auto session = make();
    session->startTry();
    rig.answer(tanteSpans());
    EXPECT_EQ(session->state(), DrillState::playing);
    EXPECT_FALSE(rig.playOut().empty());
    // The failure comes once the syllable has ended, and before the 0.15 s after which listening
    // would have been armed.
    rig.advance(0.05);
    EXPECT_EQ(session->state(), DrillState::failed);
}

TEST_F(DrillSessionTest, TheSheetGoingSilencesEverythingAndLateAnswersChangeNothing)
{
    auto session = make();
    startAndPlay(*session);
    rig.say();
    ASSERT_EQ(session->state(), DrillState::assessing);
    // Puts the shared player in the state a drill could leave behind, sounding and without its
    // session, so that end() has both to stop and to give back.
    rig.library.play(std::vector<float>(8000, 0.1f), 1.0f);
    rig.library.setManagesSession(false);
    session->end();
    EXPECT_FALSE(rig.library.isPlaying());
    EXPECT_TRUE(rig.library.managesSession());
    // The run was under way when the sheet went. Its answer must be dropped: the state stays at
    // assessing, and neither a result nor a log line appears.
    rig.answer(PhoneResults{phone("n", Verdict::fine), phone("t", Verdict::fine), phone("ə", Verdict::fine)});
    EXPECT_EQ(session->state(), DrillState::assessing);
    EXPECT_FALSE(session->result());
    EXPECT_TRUE(drillLines().isEmpty());

    // Listening when it goes: the recorder stops and gives the session back.
    auto listening = make();
    startAndPlay(*listening);
    ASSERT_EQ(listening->state(), DrillState::listening);
    const int deactivations = rig.mic->deactivateCalls;
    listening->end();
    EXPECT_FALSE(listening->recorder().state().is(RecorderState::Case::recording));
    EXPECT_EQ(rig.mic->deactivateCalls, deactivations + 1);
}

TEST_F(DrillSessionTest, AgainWhilePreparingDropsTheOlderRender)
{
    DrillRig local(false);
    DrillSession session(local.services(), QStringLiteral("Tante"), tanteTake(), kLastThree);
    session.startTry();
    session.startTry();
    ASSERT_EQ(local.renders.size(), 2u);
    // The older render answers after the second try has begun. Used, it would start a run for a
    // try that is over, so the state must stay at preparing.
    local.renders[0].done(std::vector<float>(16000, 0.1f));
    settle();
    EXPECT_TRUE(local.runs().empty());
    EXPECT_EQ(session.state(), DrillState::preparing);
    local.renders[1].done(std::vector<float>(16000, 0.1f));
    settle();
    EXPECT_EQ(local.runs().size(), 1u);
}

// The drill's runs are the turn's: a failed one is tried once more on the model reloaded for the
// processor alone, and only a second failure fails the try.
TEST_F(DrillSessionTest, AFailedRunIsTriedOnceMoreOnTheModelReloadedForTheProcessor)
{
    const PhoneResults fine{phone("n", Verdict::fine), phone("t", Verdict::fine), phone("ə", Verdict::fine)};
    auto session = make();
    startAndPlay(*session);
    ASSERT_EQ(session->state(), DrillState::listening);
    rig.say();
    rig.answer(std::nullopt);
    EXPECT_EQ(rig.models.reloads, 1);
    EXPECT_EQ(session->state(), DrillState::assessing) << "not failed: tried once more";
    const std::vector<DrillRig::Run> runs = rig.runs();
    // The three runs are the reference, the take and the take once more, so runs 1 and 2 must be
    // equal.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].phones, runs[1].phones);
    EXPECT_EQ(runs[2].samples, runs[1].samples) << "the same take";
    rig.answer(fine);
    EXPECT_EQ(session->state(), DrillState::passed);
    EXPECT_EQ(rig.env.logLines().filter(QStringLiteral("assessment failed")).size(), 1) << "the warning, no error";

    // A model already on the processor alone is not reloaded again: the failure fails the try.
    auto again = make();
    startAndPlay(*again);
    rig.say();
    // One failed answer ends the try here, where the first half of the test needed a second run to
    // settle it.
    rig.answer(std::nullopt);
    EXPECT_EQ(again->state(), DrillState::failed);
    EXPECT_EQ(rig.models.reloads, 2);
}

TEST(DrillWorker, TheTurnsRunAlignsTheGivenPhonesOnTheModelWorkerOrGivesNone)
{
    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.drill")};
    auto model = std::make_shared<ScriptedModel>(frames("0055111222000"));
    FakeSpeechModels models;
    models.load();
    // The scripted model and the tiny tables replace what load() set, so the real alignment runs
    // on known frames. The test keeps its own pointer to the model to make it fail later.
    models.loadedModel = model;
    models.loadedClassMap = tinyClassMap();
    models.loadedLexicon = tinyLexicon();
    SpeakingTurn::Services services{.clock = env.sharedTime(),
                                    .scheduler = env.sharedTime(),
                                    .worker = worker,
                                    .microphone = std::make_shared<FakeAudioInput>()};
    SpeakingTurn turn(SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen),
                      std::move(services));

    // The outer optional tells whether the callback came at all, the inner one whether the run
    // gave phones. A failed run therefore reads as an answer that holds nothing.
    std::optional<std::optional<PhoneResults>> answer;
    turn.assessPhones(std::vector<float>(16000, 0.1f), {"n", "a", "s"}, models, [&](auto r) { answer = std::move(r); });
    // The worker is a real queue and not virtual time, so the test has to wait with the event loop
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    ASSERT_TRUE(answer->has_value());
    ASSERT_EQ((*answer)->size(), 3u);
    EXPECT_EQ((**answer)[1].phoneClass, "a");
    EXPECT_EQ((**answer)[1].verdict, Verdict::fine);

    model->failure = "model broke";
    answer.reset();
    turn.assessPhones(std::vector<float>(16000, 0.1f), {"n", "a", "s"}, models, [&](auto r) { answer = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    // An exception in the model must still reach the caller as an answer, or the screen would wait
    // for ever.
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(turn.state(), SpeakingTurn::State::checkFailed);
}

} // namespace
