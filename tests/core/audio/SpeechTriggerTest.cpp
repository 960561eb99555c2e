#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/audio/SpeechTrigger.h"

using namespace quendal;
using Kind = SpeechTrigger::Event::Kind;

namespace {

constexpr double kRoom = -60;
constexpr double kVoice = -20;

struct Heard {
    SpeechTrigger::Event event;
    double time = 0;
};

// Feeds `level` at every step from `from` to `to` (both included; all in hundredths of a second)
// until the trigger is done, and returns the last event other than none with its time.
Heard feed(SpeechTrigger &trigger, double level, int from, int to, int step = 5)
{
    Heard last;
    for (int c = from; c <= to && !trigger.done; c += step) {
        const double t = c / 100.0;
        const auto e = trigger.process(level, t);
        if (e.kind != Kind::none)
            last = {e, t};
    }
    return last;
}

void expectFinished(const SpeechTrigger::Event &e, double lower, double upper)
{
    ASSERT_EQ(e.kind, Kind::finished);
    EXPECT_NEAR(e.range.lower, lower, 1e-9);
    EXPECT_NEAR(e.range.upper, upper, 1e-9);
}

} // namespace

TEST(SpeechTrigger, StartsFresh)
{
    const SpeechTrigger fresh{SpeechTrigger::Settings{}};
    EXPECT_EQ(fresh, SpeechTrigger{});
    EXPECT_EQ(fresh.noise, -60);
    EXPECT_EQ(fresh.peak, -120);
    EXPECT_FALSE(fresh.speechStart);
    EXPECT_FALSE(fresh.done);
}

TEST(SpeechTrigger, StartThresholdFollowsTheRoom)
{
    struct Case {
        const char *name;
        double first;     // the first level heard
        double room;      // every level after it, for 5 s
        double threshold; // the start threshold this should give
    };
    const std::vector<Case> cases{
        {"first level counts as -40 at most", -30, -40, -28},
        {"steady room", -50, -50, -38},
        {"very quiet room", -70, -70, -42},
    };
    for (const auto &c : cases) {
        for (double offset : {-0.2, 0.0}) {
            SpeechTrigger trigger;
            trigger.process(c.first, 0.05);
            EXPECT_EQ(trigger.noise, std::min(c.first, -40.0)) << c.name;
            feed(trigger, c.room, 10, 500);
            const double level = c.threshold + offset;
            trigger.process(level, 5.05);
            EXPECT_EQ(trigger.process(level, 5.10).kind, offset < 0 ? Kind::none : Kind::started) << c.name << " at " << level;
        }
    }
}

TEST(SpeechTrigger, FirstLoudLevelsCountOnlyInARow)
{
    SpeechTrigger trigger;
    feed(trigger, kRoom, 10, 95);
    EXPECT_EQ(trigger.process(kVoice, 1.00).kind, Kind::none);
    EXPECT_EQ(trigger.aboveCount, 1);
    EXPECT_EQ(trigger.process(kRoom, 1.05).kind, Kind::none);
    EXPECT_EQ(trigger.aboveCount, 0);
    EXPECT_FALSE(trigger.firstAbove);
    EXPECT_EQ(trigger.process(kVoice, 1.10).kind, Kind::none);
    EXPECT_EQ(trigger.process(kVoice, 1.15).kind, Kind::started);
    EXPECT_EQ(trigger.speechStart, 1.10); // the start lies one level back
    EXPECT_EQ(trigger.lastLoud, 1.15);
    EXPECT_EQ(trigger.peak, kVoice);
}

TEST(SpeechTrigger, LoudLevelsNeverRaiseTheRoomEstimate)
{
    SpeechTrigger trigger;
    feed(trigger, -50, 10, 300);
    const double room = trigger.noise;
    trigger.process(-10, 3.05); // loud but alone
    EXPECT_EQ(trigger.noise, room);
    trigger.process(-45, 3.10); // quiet again: pulls the estimate
    EXPECT_NEAR(trigger.noise, 0.9 * room + 0.1 * -45, 1e-12);
}

TEST(SpeechTrigger, UtteranceEndsAfterEnoughQuiet)
{
    SpeechTrigger trigger;
    feed(trigger, kRoom, 10, 95);
    EXPECT_EQ(feed(trigger, kVoice, 100, 105).event.kind, Kind::started);
    EXPECT_EQ(feed(trigger, kVoice, 110, 160).event.kind, Kind::none);
    // Quiet since the loud level at 1.60: 0.5 s later still none, 0.6 s later finished.
    EXPECT_EQ(feed(trigger, kRoom, 170, 210, 10).event.kind, Kind::none);
    expectFinished(trigger.process(kRoom, 2.20), 0.75, 1.90);
    EXPECT_TRUE(trigger.done);
}

TEST(SpeechTrigger, LevelsFarBelowThePeakCountAsQuiet)
{
    SpeechTrigger trigger;
    feed(trigger, kRoom, 10, 95);
    feed(trigger, -10, 100, 150);
    // −35 is loud against the room but 25 dB under the peak: the utterance still ends.
    const auto end = feed(trigger, -35, 155, 300);
    ASSERT_EQ(end.event.kind, Kind::finished);
    EXPECT_NEAR(end.event.range.upper, 1.80, 1e-9);
}

TEST(SpeechTrigger, RangeStartsNoEarlierThanListening)
{
    SpeechTrigger trigger;
    feed(trigger, kVoice, 10, 50);
    expectFinished(feed(trigger, kRoom, 55, 200).event, 0.0, 0.80);
}

TEST(SpeechTrigger, ClickIsDroppedAndListeningGoesOn)
{
    SpeechTrigger trigger;
    feed(trigger, kRoom, 10, 95);
    trigger.process(kVoice, 1.00);
    EXPECT_EQ(trigger.process(kVoice, 1.05).kind, Kind::started);
    const double room = trigger.noise;
    const int counted = trigger.noiseSamples;
    // Quiet from 1.10 on: 0.05 s of sound is too little, so the trigger listens again.
    double t = 1.10;
    while (trigger.speechStart && t < 1.75) {
        EXPECT_EQ(trigger.process(kRoom, t).kind, Kind::none);
        t += 0.05;
    }
    EXPECT_FALSE(trigger.speechStart);
    EXPECT_LE(t, 1.70);
    EXPECT_EQ(trigger.peak, -120);
    EXPECT_EQ(trigger.aboveCount, 0);
    EXPECT_FALSE(trigger.firstAbove);
    EXPECT_EQ(trigger.noise, room);
    EXPECT_EQ(trigger.noiseSamples, counted);
    EXPECT_FALSE(trigger.done);

    // The time-out still counts from the start of listening.
    EXPECT_EQ(trigger.process(kRoom, 6.2).kind, Kind::timeout);
}

TEST(SpeechTrigger, LongSpeechIsCutAtTheCapWithoutReachingPastTheLatestLevel)
{
    SpeechTrigger trigger;
    feed(trigger, kRoom, 10, 95);
    const auto cut = feed(trigger, kVoice, 100, 600);
    EXPECT_EQ(cut.time, 4.0);
    // The lead-out would reach 4.3 s, but nothing after 4.0 s has been recorded yet.
    expectFinished(cut.event, 0.75, 4.0);
}

TEST(SpeechTrigger, GivesUpWithoutSpeechAndThenStaysDone)
{
    SpeechTrigger trigger;
    const auto e = feed(trigger, kRoom, 10, 800);
    EXPECT_EQ(e.event.kind, Kind::timeout);
    EXPECT_EQ(e.time, 6.0);
    const SpeechTrigger done = trigger;
    EXPECT_EQ(trigger.process(kVoice, 6.05).kind, Kind::none);
    EXPECT_EQ(trigger.process(kVoice, 6.10).kind, Kind::none);
    EXPECT_EQ(trigger, done);
}

TEST(SpeechTrigger, BrokenInputDoesNotDerailIt)
{
    SpeechTrigger trigger;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A silent first chunk reads as the bottom of the scale, not as −∞.
    trigger.process(-inf, 0.10);
    EXPECT_EQ(trigger.noise, -120);
    trigger.process(nan, 0.15);
    EXPECT_EQ(trigger.noise, -120);
    // A call without a usable time changes nothing.
    const SpeechTrigger before = trigger;
    EXPECT_EQ(trigger.process(kVoice, nan).kind, Kind::none);
    EXPECT_EQ(trigger.process(kVoice, inf).kind, Kind::none);
    EXPECT_EQ(trigger, before);

    trigger.process(kVoice, 1.00);
    trigger.process(kVoice, 1.05);
    feed(trigger, kVoice, 110, 150);
    expectFinished(feed(trigger, nan, 155, 300).event, 0.75, 1.80);
}

TEST(SpeechTrigger, EventsCompareRangesOnlyWhenFinished)
{
    using Event = SpeechTrigger::Event;
    EXPECT_EQ(Event::finished({0.5, 1.0}), Event::finished({0.5, 1.0}));
    EXPECT_NE(Event::finished({0.5, 1.0}), Event::finished({0.5, 1.1}));
    EXPECT_NE(Event::finished({0.0, 0.0}), Event::none());
    EXPECT_EQ((Event{Kind::started, {1, 2}}), Event::started());
}

// Whatever the stream of levels, a reported span lies within the audio heard so far, keeps the
// lead-in before the detected start, covers the last loud level and is at least 0.05 s long.
TEST(SpeechTrigger, SpanNeverLeavesTheTake)
{
    SpeechTrigger::Settings longLeadOut;
    longLeadOut.leadOut = 1.0; // longer than the closing quiet
    SpeechTrigger::Settings tinyCap;
    tinyCap.maxSpeech = 0.02;
    tinyCap.leadIn = 0;
    tinyCap.leadOut = 0;
    std::uint32_t state = 12345;
    auto uniform = [&state](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * (state / 4294967296.0);
    };
    int finished = 0;
    for (const auto &settings : {SpeechTrigger::Settings{}, longLeadOut, tinyCap}) {
        for (int run = 0; run < 400; ++run) {
            SpeechTrigger trigger{settings};
            const double step = std::vector<double>{0.02, 0.05, 0.1}[run % 3];
            const double room = uniform(-85, -35);
            double t = 0.1;
            double burstEnd = uniform(0, 3);
            bool speaking = false;
            while (t < 15) {
                if (t >= burstEnd) {
                    speaking = !speaking;
                    burstEnd = t + (speaking ? uniform(0.02, 4.0) : uniform(0.05, 1.5));
                }
                const double level = speaking ? uniform(-40, -3) : room + uniform(-3, 3);
                const auto e = trigger.process(level, t);
                if (e.kind == Kind::finished) {
                    ++finished;
                    ASSERT_TRUE(trigger.speechStart);
                    EXPECT_GE(e.range.lower, 0.0);
                    EXPECT_LE(e.range.upper, t + 1e-12);
                    // At least 0.05 s, unless the take itself is not that long yet.
                    EXPECT_GE(e.range.upper - e.range.lower, std::min(0.05, t - e.range.lower) - 1e-9);
                    EXPECT_NEAR(e.range.lower, std::max(*trigger.speechStart - settings.leadIn, 0.0), 1e-12);
                    EXPECT_GE(e.range.upper, trigger.lastLoud);
                }
                if (e.kind == Kind::timeout) {
                    EXPECT_GE(t, settings.startTimeout);
                }
                if (trigger.done)
                    break;
                t += step;
            }
        }
    }
    EXPECT_GT(finished, 600); // most streams held speech
}
