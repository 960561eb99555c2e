// The speaking turn as a whole: its settings refuse a set that could not work, both triggers put
// their take through the one quality gate before any model run, and a listen-only turn needs no
// model but passes the same gate.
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
        EXPECT_FALSE(rig.check->measurement()) << "never reached the gate";
    }
    {
        Rig rig(lengthOnly().withShortestHold(0.35));
        holdFor(rig, 0.15);
        EXPECT_EQ(rig.check->state(), State::holdHint) << "exactly the shortest hold is too short";
    }
    {
        Rig rig(lengthOnly().withShortestHold(0.3));
        holdFor(rig, 0.15);
        ASSERT_TRUE(rig.check->measurement()) << "a take for the gate";
        EXPECT_NEAR(rig.check->measurement()->duration, 0.35, 1e-9);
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
        SpeakingTurn::Services services{rig.env.sharedTime(), rig.env.sharedTime(), &rig.worker,
                                        rig.assessments.factory(), rig.mic};
        services.passedGate = [&](const std::vector<float> &samples, const AudioMeasurement &measured) {
            passed.push_back({samples, measured.duration, rig.assessments.takes().size()});
        };
        rig.check = std::make_unique<SpeakingTurn>(SpeakingTurnSettings::standard(), std::move(services));
        say(rig, Trigger::hold, speechDBFS);

        const auto measured = rig.check->measurement();
        ASSERT_TRUE(measured) << "the gate measured the take, passed or not";
        if (speechDBFS == 0.0) {
            EXPECT_EQ(rig.check->quality(), RecordingQuality::tooLoud);
            EXPECT_TRUE(passed.empty()) << "a refused take is nothing to keep";
            continue;
        }
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0].modelRuns, 0u) << "handed over before the model ran";
        EXPECT_DOUBLE_EQ(passed[0].seconds, measured->duration);
        ASSERT_EQ(rig.assessments.takes().size(), 1u);
        EXPECT_EQ(passed[0].samples, rig.assessments.takes()[0]) << "the take the model judged";
    }
}

TEST(SpeakingTurnGateTest, TheSpeakingCheckIsATurnWithTheStandardSettings)
{
    TempAppEnvironment env;
    const SpeakCheck check({env.sharedTime(), env.sharedTime(), nullptr, {}, std::make_shared<FakeAudioInput>()});
    EXPECT_EQ(check.settings(), SpeakingTurnSettings::standard());
}

TEST(SpeakingTurnJudgeTest, AListenOnlyTurnNeedsNoModelButTheSameGate)
{
    const SpeakingTurnSettings listenOnly =
        SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::listenOnly);
    for (const Trigger trigger : {Trigger::handsFree, Trigger::hold}) {
        Rig rig(listenOnly);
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
