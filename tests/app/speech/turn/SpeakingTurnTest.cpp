// The speaking turn as a whole: its settings refuse a set that could not work, both triggers put
// their take through the one quality gate before any model run, and a listen-only turn needs no
// model but passes the same gate.
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "app/speech/SpeakCheck.h"
#include "tests/app/speech/TurnRig.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

namespace {

enum class Trigger { handsFree, hold };

// Says a word at `speechDBFS` in a quiet room through the trigger and waits for the turn's answer.
void say(Rig &rig, Trigger trigger, double speechDBFS)
{
    if (trigger == Trigger::handsFree) {
        rig.startCheck();
        settle();
        rig.feed(kQuiet, 0.3);
        rig.feed(speechDBFS, 0.5);
        rig.feed(kQuiet, 0.6);
    } else {
        ASSERT_TRUE(rig.warmed());
        rig.feed(kQuiet, 0.5);
        rig.startHold();
        settle();
        rig.feed(speechDBFS, 0.5);
        rig.feed(kQuiet, 0.3);
        rig.endHold();
    }
    ASSERT_TRUE(rig.waitForAnswer());
}

} // namespace

TEST(SpeakingTurnSettingsTest, ASetThatCouldNotWorkCannotBeMade)
{
    const std::function<void(QualityThresholds &)> broken[] = {
        [](QualityThresholds &t) { t.minDuration = 0; },
        [](QualityThresholds &t) { t.minDuration = -1; },
        [](QualityThresholds &t) { t.minActiveSeconds = -0.1; },
        [](QualityThresholds &t) { t.minActiveSeconds = t.minDuration + 0.1; },
        [](QualityThresholds &t) { t.maxClippedRatio = 1; },
        [](QualityThresholds &t) { t.maxClippedRatio = -0.01; },
    };
    for (const auto &breakIt : broken) {
        QualityThresholds limits;
        breakIt(limits);
        EXPECT_THROW(SpeakingTurnSettings::create(limits, SpeakingTurnJudge::assessment), std::invalid_argument);
        EXPECT_THROW(SpeakingTurnSettings::create(limits, SpeakingTurnJudge::listenOnly), std::invalid_argument);
    }
    const SpeakingTurnSettings standard = SpeakingTurnSettings::standard();
    EXPECT_EQ(standard.quality(), QualityThresholds::standard());
    EXPECT_EQ(standard.judge(), SpeakingTurnJudge::assessment);
}

TEST(SpeakingTurnSettingsTest, AShorterHoldCountsButNeverATapAndACaptureNeedNotWaitForTheModel)
{
    const SpeakingTurnSettings standard = SpeakingTurnSettings::standard();
    EXPECT_DOUBLE_EQ(standard.shortestHold(), 0.4);
    EXPECT_TRUE(standard.waitsForModel());
    for (const double tap : {0.2, 0.1, -1.0, std::nan("")})
        EXPECT_THROW(standard.withShortestHold(tap), std::invalid_argument) << tap;

    // A press of 0.15 s: 0.35 s with the lead before it.
    const auto holdFor = [](Rig &rig, double pressed) {
        EXPECT_TRUE(rig.warmed());
        rig.feed(kQuiet, 0.5);
        rig.startHold();
        settle();
        rig.feed(kSpeech, pressed);
        rig.endHold();
        settle();
    };
    {
        Rig rig;
        holdFor(rig, 0.15);
        EXPECT_EQ(rig.check->state(), State::holdHint) << "too short for the standard hold";
        EXPECT_FALSE(rig.check->take()) << "never reached the gate";
    }
    {
        Rig rig(lengthOnly().withShortestHold(0.35));
        holdFor(rig, 0.15);
        EXPECT_EQ(rig.check->state(), State::holdHint) << "exactly the shortest hold is too short";
    }
    {
        Rig rig(lengthOnly().withShortestHold(0.3));
        holdFor(rig, 0.15);
        ASSERT_TRUE(rig.check->take()) << "a take for the gate";
        EXPECT_NEAR(rig.check->take()->gated.measurement.duration, 0.35, 1e-9);
        EXPECT_EQ(rig.check->quality(), RecordingQuality::tooShort) << "and the gate's own shortest take";
    }

    // The model still loading: the standard hold waits for it, one without the wait listens and
    // tells at the take.
    for (const bool waits : {true, false}) {
        Rig rig(waits ? lengthOnly() : lengthOnly().withoutModelWait());
        rig.models = FakeSpeechModels(); // checking, nothing loaded
        EXPECT_TRUE(rig.warmed());
        rig.startHold();
        settle();
        EXPECT_EQ(rig.check->state(), waits ? State::preparing : State::listening) << waits;
        if (waits) {
            rig.check->stop();
            continue;
        }
        rig.feed(kSpeech, 0.5);
        rig.endHold();
        settle();
        EXPECT_EQ(rig.check->state(), State::noModel);
        EXPECT_TRUE(rig.assessments.seen().empty());
    }
}

TEST(SpeakingTurnGateTest, BothTriggersPutTheirTakeThroughTheOneGateBeforeTheModel)
{
    struct Example {
        Trigger trigger;
        double speechDBFS;
        State state;
        RecordingQuality quality;
    };
    const Example examples[] = {
        {Trigger::handsFree, kSpeech, State::done, RecordingQuality::ok},
        {Trigger::handsFree, 0, State::poorTake, RecordingQuality::tooLoud},
        {Trigger::hold, kSpeech, State::done, RecordingQuality::ok},
        {Trigger::hold, 0, State::poorTake, RecordingQuality::tooLoud},
    };
    for (const Example &e : examples) {
        const std::string what = (e.trigger == Trigger::hold ? "hold at " : "hands-free at ") + std::to_string(e.speechDBFS);
        // The settings of the screens' speaking check.
        Rig rig(SpeakingTurnSettings::standard());
        say(rig, e.trigger, e.speechDBFS);
        EXPECT_EQ(rig.check->state(), e.state) << what;
        EXPECT_EQ(rig.check->quality(), e.quality) << what;
        EXPECT_EQ(rig.answer->has_value(), e.state == State::done) << what;
        EXPECT_EQ(rig.assessments.takes().size(), e.state == State::done ? 1u : 0u) << what;
    }
}

TEST(SpeakingTurnGateTest, OnlyATakeThatPassesTheGateReachesTheScreenAndBeforeTheModelRuns)
{
    for (const double speechDBFS : {kSpeech, 0.0}) {
        Rig rig(SpeakingTurnSettings::standard());
        struct Passed {
            std::vector<float> samples;
            double seconds;
            std::size_t modelRuns;
        };
        std::vector<Passed> passed;
        SpeakingTurn::Services services{rig.env.sharedTime(), rig.env.sharedTime(), rig.worker,
                                        rig.assessments.factory(), rig.mic};
        services.passedGate = [&](const SpeakingTurn::Take &take) {
            passed.push_back({take.samples, take.gated.measurement.duration, rig.assessments.takes().size()});
        };
        rig.check = std::make_unique<SpeakingTurn>(SpeakingTurnSettings::standard(), std::move(services));
        say(rig, Trigger::hold, speechDBFS);

        ASSERT_TRUE(rig.check->take()) << "the gate measured the take, passed or not";
        const AudioMeasurement measured = rig.check->take()->gated.measurement;
        if (speechDBFS == 0.0) {
            EXPECT_EQ(rig.check->quality(), RecordingQuality::tooLoud);
            EXPECT_TRUE(passed.empty()) << "a refused take is nothing to keep";
            continue;
        }
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0].modelRuns, 0u) << "handed over before the model ran";
        EXPECT_DOUBLE_EQ(passed[0].seconds, measured.duration);
        ASSERT_EQ(rig.assessments.takes().size(), 1u);
        EXPECT_EQ(passed[0].samples, rig.assessments.takes()[0]) << "the take the model judged";
    }
}

TEST(SpeakingTurnGateTest, TheSpeakingCheckIsATurnWithTheStandardSettings)
{
    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.turn")};
    const SpeakCheck check({env.sharedTime(), env.sharedTime(), worker, {}, std::make_shared<FakeAudioInput>()});
    EXPECT_EQ(check.settings(), SpeakingTurnSettings::standard());
}

TEST(SpeakingTurnJudgeTest, AListenOnlyTurnNeedsNoModelButTheSameGate)
{
    // Neither a take only to be heard nor one the screen recognises itself needs the model.
    for (const auto &[judge, trigger] : {std::pair{SpeakingTurnJudge::listenOnly, Trigger::handsFree},
                                        std::pair{SpeakingTurnJudge::listenOnly, Trigger::hold},
                                        std::pair{SpeakingTurnJudge::recognition, Trigger::handsFree},
                                        std::pair{SpeakingTurnJudge::recognition, Trigger::hold}}) {
        SCOPED_TRACE(::testing::Message() << "judge " << int(judge) << ", trigger " << int(trigger));
        Rig rig(SpeakingTurnSettings::create(QualityThresholds::standard(), judge));
        rig.models = FakeSpeechModels(); // no package at all
        say(rig, trigger, kSpeech);
        EXPECT_EQ(rig.check->state(), State::done);
        ASSERT_TRUE(*rig.answer);
        EXPECT_TRUE((*rig.answer)->phones.empty());
        EXPECT_TRUE(rig.assessments.seen().empty()) << "no model ran";

        say(rig, trigger, 0);
        EXPECT_EQ(rig.check->state(), State::poorTake);
        EXPECT_FALSE(*rig.answer);
    }
}

// The held take is the 0.2 s before the press, 0.5 s of speech and 0.3 s of quiet: the verdict's
// measurement is of that span, also when the gate refuses it.
TEST(SpeakingTurnGateTest, TheVerdictKeepsTheMeasurementItWasGivenOn)
{
    Rig rig(SpeakingTurnSettings::standard());
    EXPECT_FALSE(rig.check->take());
    for (const auto &[speechDBFS, quality] : {std::pair{kSpeech, RecordingQuality::ok}, std::pair{0.0, RecordingQuality::tooLoud}}) {
        say(rig, Trigger::hold, speechDBFS);
        EXPECT_EQ(rig.check->quality(), quality);
        ASSERT_TRUE(rig.check->take());
        EXPECT_NEAR(rig.check->take()->gated.measurement.duration, 1.0, 0.01);
        EXPECT_NEAR(rig.check->take()->gated.measurement.peakDBFS, speechDBFS, 0.5);
    }
}

// A microphone released after a take is stopped with its session given back, whichever trigger
// took it and also when the take is stopped; the next take starts it again. Kept warm, it records on.
TEST(SpeakingTurnMicrophoneTest, AReleasedMicrophoneStopsAfterEveryTakeAndAWarmOneRecordsOn)
{
    for (const SpeakingTurnMicrophone microphone :
         {SpeakingTurnMicrophone::keptWarm, SpeakingTurnMicrophone::releasedAfterTake}) {
        const bool released = microphone == SpeakingTurnMicrophone::releasedAfterTake;
        for (const Trigger trigger : {Trigger::handsFree, Trigger::hold}) {
            SCOPED_TRACE(::testing::Message() << (released ? "released" : "warm") << ", trigger " << int(trigger));
            Rig rig(SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::assessment, microphone));
            EXPECT_EQ(rig.check->settings().microphone(), microphone);
            for (int take = 1; take <= 2; ++take) {
                say(rig, trigger, kSpeech);
                EXPECT_EQ(rig.check->state(), State::done);
                EXPECT_EQ(rig.mic->capturing(), !released);
                EXPECT_EQ(rig.mic->deactivateCalls, released ? take : 0);
            }
            EXPECT_EQ(rig.assessments.takes().size(), 2u) << "the take is assessed from the stopped recorder";
        }
        Rig rig(SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::assessment, microphone));
        ASSERT_TRUE(rig.warmed());
        rig.startHold();
        settle();
        rig.check->stop();
        EXPECT_EQ(rig.mic->capturing(), !released);
    }
    EXPECT_EQ(SpeakingTurnSettings::standard().microphone(), SpeakingTurnMicrophone::keptWarm);
}

// The screens that score or keep a take themselves read it from the turn: the samples the gate
// measured and its verdict, for a refused take too; a new capture starts without one.
TEST(SpeakingTurnJudgeTest, AScreenJudgedTurnRunsNoModelAndHandsOverEveryGatedTake)
{
    const SpeakingTurnSettings byScreen =
        SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen);
    EXPECT_FALSE(byScreen.needsModel());
    EXPECT_FALSE(byScreen.listenOnly());
    for (const Trigger trigger : {Trigger::handsFree, Trigger::hold}) {
        SCOPED_TRACE(trigger == Trigger::hold ? "hold" : "hands-free");
        Rig rig(byScreen);
        rig.models = FakeSpeechModels(); // no package at all
        say(rig, trigger, kSpeech);
        EXPECT_EQ(rig.check->state(), State::done);
        ASSERT_TRUE(rig.check->take());
        EXPECT_EQ(rig.check->take()->gated.quality, RecordingQuality::ok);
        const auto loud = std::count(rig.check->take()->samples.begin(), rig.check->take()->samples.end(), amplitude(kSpeech));
        EXPECT_EQ(loud, 8000) << "the whole utterance";
        EXPECT_DOUBLE_EQ(rig.check->take()->gated.measurement.duration,
                         double(rig.check->take()->samples.size()) / 16000);
        EXPECT_TRUE(rig.assessments.seen().empty()) << "no model ran";

        say(rig, trigger, 0);
        EXPECT_FALSE(*rig.answer);
        ASSERT_TRUE(rig.check->take());
        EXPECT_EQ(rig.check->take()->gated.quality, RecordingQuality::tooLoud);

        if (trigger == Trigger::handsFree)
            rig.startCheck();
        else
            rig.startHold();
        settle();
        EXPECT_EQ(rig.check->state(), State::listening);
        EXPECT_FALSE(rig.check->take()) << "the last capture's take is gone";
        rig.check->stop();
    }
}

// ---- What a screen may set of the trigger and the watchdog

TEST(SpeakingTurnSettingsTest, AFeedLeadOrAWatchdogThatCouldNotWorkCannotBeSet)
{
    const SpeakingTurnSettings standard = SpeakingTurnSettings::standard();
    EXPECT_DOUBLE_EQ(standard.feedLead(), 0.1);
    EXPECT_EQ(standard.watch(), SpeakingTurnWatch::handsFree);
    EXPECT_EQ(standard.mostRestarts(), 3);
    EXPECT_EQ(standard.restartsCounted(), SpeakingTurnRestarts::perCapture);
    for (const double lead : {-0.01, 6.0, 9.0, std::nan("")})
        EXPECT_THROW(standard.withFeedLead(lead), std::invalid_argument) << lead;
    EXPECT_DOUBLE_EQ(standard.withFeedLead(0).feedLead(), 0);
    EXPECT_THROW(standard.withWatchdog(SpeakingTurnWatch::handsFree, -1, SpeakingTurnRestarts::perCapture),
                 std::invalid_argument);
    const SpeakingTurnSettings none =
        standard.withWatchdog(SpeakingTurnWatch::everyCapture, 0, SpeakingTurnRestarts::untilForgiven);
    EXPECT_EQ(none.mostRestarts(), 0);
    EXPECT_EQ(none.watch(), SpeakingTurnWatch::everyCapture);
    EXPECT_EQ(none.restartsCounted(), SpeakingTurnRestarts::untilForgiven);
}

TEST(SpeakingTurnListenTest, TheTriggerHearsNothingOfTheFirstChunksBeforeTheFeedLead)
{
    // A sound at arming (0.16 s loud, in chunks of 0.04 s), then the room: fed from 0.1 s the
    // trigger hears two loud chunks in a row and takes them for a voice; fed from 0.2 s it
    // hears the room alone and says nothing was heard.
    for (const double lead : {0.1, 0.2}) {
        Rig rig(lengthOnly().withFeedLead(lead));
        ASSERT_TRUE(rig.warmed());
        std::optional<std::optional<std::vector<float>>> heard;
        rig.check->listen("nass", [&](std::optional<std::vector<float>> take) { heard = std::move(take); });
        EXPECT_EQ(rig.check->state(), State::listening);
        rig.feed(kSpeech, 0.16, 640);
        rig.feed(kQuiet, 0.4, 640);
        EXPECT_EQ(rig.check->hearing(), lead < 0.2) << lead;
        rig.feed(kQuiet, 6.0);
        ASSERT_TRUE(heard) << lead;
        EXPECT_FALSE(*heard) << "no utterance long enough";
        EXPECT_EQ(rig.check->state(), State::nothingHeard);
        EXPECT_TRUE(rig.assessments.seen().empty()) << "listening alone runs no model";
    }
    // A word said after the lead is cut and handed back, unjudged.
    Rig rig(lengthOnly().withFeedLead(0.2));
    ASSERT_TRUE(rig.warmed());
    std::optional<std::optional<std::vector<float>>> heard;
    rig.check->listen("nass", [&](std::optional<std::vector<float>> take) { heard = std::move(take); });
    rig.feed(kQuiet, 0.5);
    rig.feed(kSpeech, 0.5);
    rig.feed(kQuiet, 0.6);
    ASSERT_TRUE(heard && *heard);
    EXPECT_NEAR(double((*heard)->size()) / 16000, 0.5 + 0.25 + 0.3, 0.11);
    EXPECT_TRUE(rig.assessments.seen().empty());
    EXPECT_FALSE(rig.check->watching()) << "the watch ends with the take";
}

TEST(SpeakingTurnWatchdogTest, RestartsCountedUntilForgivenAndWatchedWhileWaitingForThePress)
{
    // One restart until the screen forgives it, also while the screen waits for the button.
    Rig rig(lengthOnly().withWatchdog(SpeakingTurnWatch::everyCapture, 1, SpeakingTurnRestarts::untilForgiven));
    ASSERT_TRUE(rig.warmed());
    const int starts = rig.mic->startCalls;
    rig.check->waitForPress();
    EXPECT_TRUE(rig.check->watching());
    rig.advance(1.5);
    settle();
    EXPECT_EQ(rig.mic->startCalls, starts) << "1.5 s is not yet a stall";
    rig.advance(0.5);
    settle();
    EXPECT_EQ(rig.mic->startCalls, starts + 1) << "restarted while waiting for the press";
    EXPECT_EQ(rig.check->restarts(), 1);
    EXPECT_EQ(rig.check->state(), State::idle);

    // A hold after the restart: the count goes on, so the next stall ends it as micFailed.
    rig.feed(kQuiet, 0.3);
    rig.startHold();
    settle();
    ASSERT_EQ(rig.check->state(), State::listening);
    rig.advance(2.0);
    settle();
    EXPECT_EQ(rig.mic->startCalls, starts + 1) << "no second restart";
    EXPECT_EQ(rig.check->state(), State::micFailed);
    EXPECT_FALSE(rig.check->watching());
    EXPECT_EQ(rig.lines("mic").last(), "E mic: no audio after 1 restarts");

    // Forgiven: the next capture may restart once more, and a hands-free one is watched alike.
    rig.check->forgiveRestarts();
    rig.check->listen("nass", [](std::optional<std::vector<float>>) {});
    rig.advance(2.0);
    settle();
    EXPECT_EQ(rig.mic->startCalls, starts + 2);
    EXPECT_EQ(rig.check->state(), State::listening);

    // The standard watchdog counts per capture and watches neither a hold nor the wait.
    Rig standard;
    ASSERT_TRUE(standard.warmed());
    standard.check->waitForPress();
    EXPECT_FALSE(standard.check->watching());
    standard.startHold();
    settle();
    standard.advance(5.0);
    settle();
    EXPECT_EQ(standard.check->state(), State::listening) << "a hold the standard watchdog does not watch";
    EXPECT_EQ(standard.check->restarts(), 0);
}
