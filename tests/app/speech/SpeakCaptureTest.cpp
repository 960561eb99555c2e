// The speaking check's captures on a fake microphone in virtual time: the warm-up, the
// hands-free capture with its trigger and segment, the hold capture, the buffer cuts, the
// watchdog and stop, and the refusals that keep one caller's wait from being stranded.
#include <cmath>

#include <gtest/gtest.h>

#include <QTest>

#include "app/speech/turn/SpeakCapture.h"
#include "tests/app/speech/TurnRig.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

namespace {

// A take of steady room and speech levels, in samples: room before the speech, speech, room after.
struct Cut {
    double before = 0, speech = 0, after = 0;
};

Cut cutOf(const std::vector<float> &take)
{
    Cut cut;
    const float loud = amplitude(kSpeech);
    std::size_t i = 0;
    for (; i < take.size() && take[i] != loud; ++i)
        cut.before += 1;
    for (; i < take.size() && take[i] == loud; ++i)
        cut.speech += 1;
    cut.after = double(take.size() - i);
    return cut;
}

// The trigger hears the speech at the end of its first 0.1 s chunk and keeps 0.25 s before that
// (0.15 s of room), and 0.3 s after the last loud chunk.
void expectCutAroundSpeech(const std::vector<float> &take, double speechSeconds)
{
    const Cut cut = cutOf(take);
    EXPECT_NEAR(cut.before, 0.15 * 16000, 1);
    EXPECT_EQ(cut.speech, speechSeconds * 16000);
    EXPECT_NEAR(cut.after, 0.3 * 16000, 1);
}

} // namespace

// ---- The numbers

TEST(SpeakCaptureNumbersTest, TheTriggerMeterAndSegmentFollowTheCapturesRules)
{
    const SpeechTrigger trigger = SpeakCapture::standardTrigger();
    const SpeechTrigger::Settings &s = trigger.settings;
    EXPECT_EQ(s.startAboveNoiseDB, 12);
    EXPECT_EQ(s.minStartLevelDBFS, -42);
    EXPECT_EQ(s.endBelowPeakDB, 20);
    EXPECT_EQ(s.endSilence, 0.55);
    EXPECT_EQ(s.minSpeech, 0.12);
    EXPECT_EQ(s.maxSpeech, 3.0);
    EXPECT_EQ(s.startTimeout, 6.0);
    EXPECT_EQ(s.leadIn, 0.25);
    EXPECT_EQ(s.leadOut, 0.3);
    EXPECT_EQ(trigger, SpeechTrigger(s)) << "fresh detection state";

    // A word or a short line keeps the standard cut; a long line gets time for its words and
    // differs in nothing else.
    for (const char *shortText : {"Hund", "Guten Morgen", "Ich heiße Anna."})
        EXPECT_EQ(SpeakCapture::triggerFor(QString::fromUtf8(shortText)), trigger) << shortText;
    const SpeechTrigger longLine = SpeakCapture::triggerFor(
        QStringLiteral("Zurzeit arbeite ich an der Rezeption eines Hotels, wo ich jeden Tag mit Gästen spreche."));
    EXPECT_NEAR(longLine.settings.maxSpeech, 1.0 + 0.6 * 15, 1e-9); // fifteen words
    SpeechTrigger::Settings others = longLine.settings;
    others.maxSpeech = s.maxSpeech;
    EXPECT_EQ(others, s);

    struct Level {
        double dbfs, meter;
    };
    for (const Level l : {Level{-80, 0}, Level{-50, 0}, Level{-30, 0.5}, Level{-10, 1}, Level{-3, 1}})
        EXPECT_DOUBLE_EQ(SpeakCapture::meterLevel(l.dbfs), l.meter) << l.dbfs;

    struct Segment {
        SpeechTrigger::Range range;
        double armedAt;
        SpeechTrigger::Range expected;
    };
    const Segment segments[] = {
        {{0, 0.8}, 2.0, {2.0, 2.8}},       // starts where the capture was armed
        {{0.5, 0.5}, 1.0, {1.5, 1.55}},    // at least 0.05 s long
        {{-0.4, 0.3}, 0.1, {0, 0.4}},      // never before the buffer
        {{-0.4, 0.3}, 1.0, {0.85, 1.3}},   // at most 0.15 s before the arming
    };
    for (const Segment &c : segments) {
        const auto got = SpeakCapture::segment(c.range, c.armedAt);
        EXPECT_DOUBLE_EQ(got.lower, c.expected.lower) << c.range.lower << " " << c.armedAt;
        EXPECT_DOUBLE_EQ(got.upper, c.expected.upper) << c.range.upper << " " << c.armedAt;
    }
}

// ---- Warm-up

TEST(SpeakCaptureWarmUpTest, ConcurrentWarmUpsStartTheMicrophoneOnceAndShareTheAnswer)
{
    Rig rig;
    rig.mic->permission = RecordPermission::undetermined;
    rig.mic->permissionAnswer.reset();
    std::vector<bool> answers;
    rig.check->warm([&](bool ok) { answers.push_back(ok); });
    rig.check->warm([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(rig.check->isWarming());
    rig.mic->answerPermission(true);
    settle();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_FALSE(rig.check->isWarming());
    EXPECT_EQ(rig.mic->permissionRequests, 1);
    EXPECT_EQ(rig.mic->startCalls, 1);
    // Warm already: answered at once, nothing started again.
    EXPECT_TRUE(rig.warmed());
    EXPECT_EQ(rig.mic->startCalls, 1);
    // The handler is installed: an idle chunk reaches the check (the meter stays at 0).
    rig.feed(kSpeech, 0.1);
    EXPECT_EQ(rig.check->level(), 0);
    EXPECT_EQ(rig.held(), 1600u);
}

TEST(SpeakCaptureWarmUpTest, AFailedStartSetsTheMicrophoneStateAndLogsIt)
{
    struct Example {
        const char *what;
        std::function<void(FakeAudioInput &)> breakIt;
        State state;
        const char *line;
    };
    const Example examples[] = {
        {"denied", [](FakeAudioInput &m) {
             m.permission = RecordPermission::denied;
             m.permissionAnswer = false;
         }, State::micDenied,
         "E mic: start failed (denied)"},
        {"capture fails", [](FakeAudioInput &m) { m.startError = AudioInputError("QAudio", 2); }, State::micFailed,
         "E mic: start failed (failed(session(\"QAudio 2\")))"},
    };
    for (const Example &e : examples) {
        Rig rig;
        e.breakIt(*rig.mic);
        rig.startCheck();
        settle();
        ASSERT_TRUE(rig.answer) << e.what;
        EXPECT_FALSE(*rig.answer) << e.what;
        EXPECT_EQ(rig.check->state(), e.state) << e.what;
        ASSERT_FALSE(rig.lines("mic").isEmpty()) << e.what;
        EXPECT_EQ(rig.lines("mic").last(), e.line) << e.what;
        EXPECT_EQ(rig.env.time().pendingJobs(), 0) << e.what;
    }
}

// ---- Hands-free capture

TEST(SpeakCaptureAutoTest, AnUtteranceIsCutFromItsStartToItsEndAndAssessed)
{
    Rig rig;
    rig.startCheck();
    EXPECT_EQ(rig.check->state(), State::listening);
    // 1 s of room, 0.5 s of speech, then quiet until the trigger ends it 0.55 s after the speech.
    rig.feed(kQuiet, 1.0);
    EXPECT_EQ(rig.check->level(), 0);
    rig.feed(kSpeech, 0.5);
    EXPECT_NEAR(rig.check->level(), 0.75, 1e-6);
    rig.feed(kQuiet, 0.5);
    EXPECT_EQ(rig.check->state(), State::listening);
    rig.feed(kQuiet, 0.1);
    ASSERT_TRUE(rig.waitForAnswer());
    ASSERT_TRUE(*rig.answer);
    EXPECT_EQ(rig.check->state(), State::done);
    EXPECT_EQ(rig.check->level(), 0);
    ASSERT_EQ(rig.assessments.takes().size(), 1u);
    expectCutAroundSpeech(rig.assessments.takes()[0], 0.5);

    // A second capture armed on a buffer of 2.1 s: the segment is found in the buffer's time base.
    rig.startCheck();
    rig.feed(kQuiet, 1.0);
    rig.feed(kSpeech, 0.5);
    rig.feed(kQuiet, 0.6);
    ASSERT_TRUE(rig.waitForAnswer());
    ASSERT_EQ(rig.assessments.takes().size(), 2u);
    expectCutAroundSpeech(rig.assessments.takes()[1], 0.5);
}

TEST(SpeakCaptureAutoTest, TheFirstTenthOfASecondAfterArmingIsNotFed)
{
    // Loud from the first chunk on (0.04 s each): the trigger starts at the first fed chunk,
    // 0.12 s, and cuts 3 s later at 3.12 s; fed from 0.04 s it would cut at 3.04 s.
    Rig rig;
    rig.startCheck();
    rig.feed(kSpeech, 4.0, 640);
    ASSERT_TRUE(rig.waitForAnswer());
    const auto takes = rig.assessments.takes();
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_GT(takes[0].size(), std::size_t(3.1 * 16000));
    EXPECT_LT(takes[0].size(), std::size_t(3.2 * 16000));
}

TEST(SpeakCaptureAutoTest, SixSecondsWithoutSpeechAreNothingHeard)
{
    Rig rig;
    rig.startCheck();
    rig.feed(kQuiet, 5.9);
    EXPECT_EQ(rig.check->state(), State::listening);
    EXPECT_FALSE(rig.answer);
    rig.feed(kQuiet, 0.1);
    ASSERT_TRUE(rig.answer);
    EXPECT_FALSE(*rig.answer);
    EXPECT_EQ(rig.check->state(), State::nothingHeard);
    EXPECT_EQ(rig.lines("check"), QStringList{"I check: «nass» nothing heard"});
    EXPECT_TRUE(rig.assessments.takes().empty());
    EXPECT_EQ(rig.env.time().pendingJobs(), 0) << "the watchdog ended";
}

TEST(SpeakCaptureAutoTest, TheBufferIsCutAtArmingAfter20SecondsAndWhileIdleAfter30)
{
    Rig rig;
    ASSERT_TRUE(rig.warmed());
    rig.feed(kQuiet, 25);
    EXPECT_EQ(rig.held(), 400000u);
    rig.feed(kQuiet, 5);
    EXPECT_EQ(rig.held(), 480000u) << "30 s is not more than 30 s";
    rig.feed(kQuiet, 0.1);
    EXPECT_EQ(rig.held(), 0u);

    rig.feed(kQuiet, 25);
    rig.startCheck();
    EXPECT_EQ(rig.held(), 0u);
    // Listening: nothing is cut, however long it runs (the trigger ends it at 6 s anyway).
    rig.feed(kQuiet, 5);
    EXPECT_EQ(rig.held(), 80000u);

    // A hold armed on more than 20 s is cut too.
    rig.check->stop();
    rig.feed(kQuiet, 20.5);
    rig.startHold();
    EXPECT_EQ(rig.check->state(), State::listening);
    EXPECT_EQ(rig.held(), 0u);
}

TEST(SpeakCaptureAutoTest, ASecondCaptureWhileOneIsOnItsWayIsRefusedAndTheFirstGoesOn)
{
    enum class Phase { preparing, warmingUp, listening };
    for (const Phase phase : {Phase::preparing, Phase::warmingUp, Phase::listening}) {
        Rig rig;
        if (phase == Phase::preparing)
            rig.models = FakeSpeechModels(); // still checking
        if (phase == Phase::warmingUp) {
            rig.mic->permission = RecordPermission::undetermined;
            rig.mic->permissionAnswer.reset();
        }
        rig.startCheck();
        std::optional<std::optional<SpeakOutcome>> second;
        rig.check->check("tat", std::nullopt, rig.models, [&](std::optional<SpeakOutcome> o) { second = std::move(o); });
        ASSERT_TRUE(second) << int(phase);
        EXPECT_FALSE(*second);
        rig.check->beginHold(rig.models);

        if (phase == Phase::preparing) {
            rig.models.load();
            rig.advance(0.2);
        }
        if (phase == Phase::warmingUp) {
            rig.mic->answerPermission(true);
            settle();
        }
        EXPECT_EQ(rig.check->state(), State::listening) << int(phase);
        rig.feed(kQuiet, 1.0);
        rig.feed(kSpeech, 0.5);
        rig.feed(kQuiet, 0.6);
        ASSERT_TRUE(rig.waitForAnswer()) << int(phase);
        EXPECT_TRUE(*rig.answer) << "the first caller gets its outcome";
        EXPECT_EQ(rig.assessments.seen(), std::vector<std::string>{"nass"});
    }
}

// ---- Watchdog

TEST(SpeakCaptureWatchdogTest, AStalledMicrophoneIsRestartedAndTheCaptureReArmed)
{
    Rig rig;
    rig.startCheck();
    // Speech has begun when the input stalls.
    rig.feed(kQuiet, 1.0);
    rig.feed(kSpeech, 0.3);
    const int starts = rig.mic->startCalls;
    rig.advance(1.5);
    EXPECT_EQ(rig.mic->startCalls, starts) << "1.5 s is not yet a stall";
    rig.advance(0.5);
    EXPECT_EQ(rig.mic->startCalls, starts + 1);
    EXPECT_EQ(rig.lines("check"), QStringList{"W check: no audio for 1.5 s → restarting microphone"});
    EXPECT_EQ(rig.check->state(), State::listening);

    // A fresh trigger armed on the 1.3 s held: the speech before the stall ends nothing, the new one is cut.
    rig.feed(kQuiet, 1.0);
    EXPECT_FALSE(rig.answer);
    rig.feed(kSpeech, 0.5);
    rig.feed(kQuiet, 0.6);
    ASSERT_TRUE(rig.waitForAnswer());
    ASSERT_EQ(rig.assessments.takes().size(), 1u);
    expectCutAroundSpeech(rig.assessments.takes()[0], 0.5);
    EXPECT_EQ(rig.env.time().pendingJobs(), 0);
}

TEST(SpeakCaptureWatchdogTest, AMicrophoneThatDoesNotComeBackEndsTheCaptureAsFailed)
{
    // The restart fails, or every restart succeeds and still no chunk comes.
    for (const bool restartFails : {true, false}) {
        Rig rig;
        rig.startCheck();
        rig.feed(kQuiet, 0.5);
        if (restartFails)
            rig.mic->startError = AudioInputError("QAudio", 3);
        rig.advance(30);
        ASSERT_TRUE(rig.answer) << restartFails;
        EXPECT_FALSE(*rig.answer);
        EXPECT_EQ(rig.check->state(), State::micFailed);
        EXPECT_EQ(rig.check->error(&rig.models)->kind, AppErrorKind::micUnavailable());
        EXPECT_EQ(rig.env.time().pendingJobs(), 0) << "the watchdog ended";
        const QStringList warnings = rig.lines("check").filter(QStringLiteral("restarting microphone"));
        EXPECT_EQ(warnings.size(), restartFails ? 1 : SpeakCapture::kMaxRestarts);
        EXPECT_FALSE(rig.lines("check").join('\n').contains("nothing heard"));
        if (!restartFails) {
            EXPECT_EQ(rig.lines("mic").last(), "E mic: no audio after 3 restarts");
        }
        // A later attempt warms the microphone again.
        rig.mic->startError.reset();
        rig.check->clearError();
        rig.startCheck();
        EXPECT_EQ(rig.check->state(), State::listening) << restartFails;
    }
}

// ---- Hold capture

TEST(SpeakCaptureHoldTest, TheHeldSpanStartsAFifthOfASecondEarlyAndNeedsMoreThan6400Samples)
{
    struct Example {
        double heldBefore;  // seconds in the buffer when the button is pressed
        qsizetype framesAfter;
        std::optional<std::size_t> take; // none: holdHint
    };
    const Example examples[] = {
        {1.0, 3200, std::nullopt}, // 3200 + 3200 = 6400 samples
        {1.0, 3201, 6401},
        {0.1, 8000, 9600}, // the pre-roll stops at the buffer's start
    };
    for (const Example &e : examples) {
        Rig rig;
        ASSERT_TRUE(rig.warmed());
        rig.feed(kQuiet, e.heldBefore);
        rig.startHold();
        EXPECT_EQ(rig.check->state(), State::listening);
        rig.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), std::vector<float>(std::size_t(e.framesAfter), 0.1f));
        rig.mic->deliverAll(1600);
        settle();
        EXPECT_NEAR(rig.check->level(), 0.75, 1e-6); // −20 dBFS
        rig.endHold();
        EXPECT_EQ(rig.check->level(), 0);
        if (!e.take) {
            ASSERT_TRUE(rig.answer);
            EXPECT_FALSE(*rig.answer);
            EXPECT_EQ(rig.check->state(), State::holdHint);
            EXPECT_TRUE(rig.assessments.takes().empty());
            continue;
        }
        ASSERT_TRUE(rig.waitForAnswer()) << e.framesAfter;
        EXPECT_EQ(rig.check->state(), State::done);
        ASSERT_EQ(rig.assessments.takes().size(), 1u);
        EXPECT_EQ(rig.assessments.takes()[0].size(), *e.take);
    }
}

TEST(SpeakCaptureHoldTest, AReleaseBeforeTheCaptureIsArmedEndsItQuietlyOrWithTheHint)
{
    // Released while the model is awaited: no change of state, the microphone never started.
    {
        Rig rig;
        rig.models = FakeSpeechModels();
        rig.startHold();
        EXPECT_EQ(rig.check->state(), State::preparing);
        rig.endHold();
        ASSERT_TRUE(rig.answer);
        EXPECT_FALSE(*rig.answer);
        rig.models.load();
        rig.advance(0.2);
        EXPECT_EQ(rig.check->state(), State::idle);
        EXPECT_EQ(rig.mic->startCalls, 0);
    }
    // Released while the microphone warms up: the hint.
    {
        Rig rig;
        rig.mic->permission = RecordPermission::undetermined;
        rig.mic->permissionAnswer.reset();
        rig.startHold();
        rig.endHold();
        EXPECT_EQ(rig.check->state(), State::idle);
        rig.mic->answerPermission(true);
        settle();
        EXPECT_EQ(rig.check->state(), State::holdHint);
        // The chunks that follow drive no meter.
        rig.feed(kSpeech, 0.2);
        EXPECT_EQ(rig.check->level(), 0);
    }
}

// ---- Stop

TEST(SpeakCaptureStopTest, StopEndsACaptureAtOnceWithoutAWord)
{
    Rig rig;
    rig.startCheck();
    rig.feed(kSpeech, 0.3);
    EXPECT_GT(rig.check->level(), 0);
    rig.check->stop();
    ASSERT_TRUE(rig.answer);
    EXPECT_FALSE(*rig.answer);
    EXPECT_EQ(rig.check->state(), State::idle);
    EXPECT_EQ(rig.check->level(), 0);
    EXPECT_TRUE(rig.lines("check").isEmpty());
    EXPECT_EQ(rig.env.time().pendingJobs(), 0);
    EXPECT_TRUE(rig.check->recorder().state().is(RecorderState::Case::recording)) << "the microphone stays warm";

    // A hold: the release after the stop takes nothing.
    rig.startHold();
    rig.check->stop();
    rig.endHold();
    ASSERT_TRUE(rig.answer);
    EXPECT_FALSE(*rig.answer);
    EXPECT_EQ(rig.check->state(), State::idle);

    // Outcomes, failures and hints stay.
    for (const State kept : {State::done, State::nothingHeard, State::micFailed, State::holdHint, State::noModel}) {
        rig.check->setState(kept);
        rig.check->stop();
        EXPECT_EQ(rig.check->state(), kept) << rawValue(kept).toStdString();
    }
}

TEST(SpeakCaptureStopTest, StopWhileACaptureWaitsForTheModelOrTheMicrophoneKeepsItFromArming)
{
    for (const bool waitsForModel : {true, false}) {
        Rig rig;
        if (waitsForModel) {
            rig.models = FakeSpeechModels();
        } else {
            rig.mic->permission = RecordPermission::undetermined;
            rig.mic->permissionAnswer.reset();
        }
        rig.startCheck();
        rig.check->stop();
        ASSERT_TRUE(rig.answer) << waitsForModel;
        EXPECT_FALSE(*rig.answer);
        EXPECT_EQ(rig.check->state(), State::idle);

        rig.models.load();
        rig.advance(1.0);
        rig.mic->answerPermission(true);
        settle();
        EXPECT_EQ(rig.check->state(), State::idle) << waitsForModel;
        EXPECT_TRUE(rig.lines("check").isEmpty()) << "no model line for a wait that was given up";
        rig.feed(kSpeech, 1.0);
        EXPECT_EQ(rig.check->level(), 0) << "not listening";

        // The next capture starts normally.
        rig.startCheck();
        EXPECT_EQ(rig.check->state(), State::listening) << waitsForModel;
    }
}
