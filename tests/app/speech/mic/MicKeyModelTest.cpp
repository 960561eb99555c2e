// The microphone key's look and what a screen reader gets: the level ring, disc and symbol per
// state, taps ignored only in automatic mode while assessing, and the texts of both modes.
#include <gtest/gtest.h>

#include "app/speech/mic/MicKeyModel.h"
#include "tests/app/speech/mic/MicTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

namespace {

struct MicKeyModelTest : ::testing::Test {
    MicKeyModelTest() { key.setCheck(&mic.check); }

    MicTestEnvironment mic;
    MicKeyModel key;
};

} // namespace

TEST_F(MicKeyModelTest, TheRingGrowsWithTheLevelAndShowsOnlyWhileListening)
{
    mic.check.setState(State::listening);
    const std::pair<double, double> sizes[] = {{0, 70}, {0.5, 81}, {1, 92}};
    for (const auto &[level, diameter] : sizes) {
        mic.check.setLevel(level);
        EXPECT_DOUBLE_EQ(key.ringDiameter(), diameter) << level;
        EXPECT_DOUBLE_EQ(key.ringOpacity(), 0.45);
    }
    // The voice heard: the ring stands out until the state moves on.
    mic.check.setHearing(true);
    EXPECT_DOUBLE_EQ(key.ringOpacity(), 0.9);
    for (State state : {State::idle, State::preparing, State::assessing, State::done, State::micFailed}) {
        mic.check.setState(state);
        EXPECT_DOUBLE_EQ(key.ringOpacity(), 0) << rawValue(state).toStdString();
    }
}

TEST_F(MicKeyModelTest, DiscAndSymbolFollowTheState)
{
    struct Case {
        State state;
        const char *disc;
        const char *shadow;
        const char *symbol; // empty: the spinner turns
    };
    const Case cases[] = {
        {State::idle, "accentFill", "accent", "mic.fill"},
        {State::listening, "danger", "danger", "waveform"},
        {State::assessing, "accentFill", "accent", ""},
        {State::checkFailed, "accentFill", "accent", "mic.fill"},
    };
    for (const Case &c : cases) {
        mic.check.setState(c.state);
        EXPECT_EQ(key.discTone(), QLatin1String(c.disc));
        EXPECT_EQ(key.shadowTone(), QLatin1String(c.shadow));
        EXPECT_EQ(key.symbol(), QLatin1String(c.symbol));
    }
    // A paused host: the pause symbol on the resting key, never over listening or the spinner.
    key.setPaused(true);
    const std::pair<State, const char *> paused[] = {
        {State::idle, "pause.fill"}, {State::listening, "waveform"}, {State::assessing, ""}};
    for (const auto &[state, symbol] : paused) {
        mic.check.setState(state);
        EXPECT_EQ(key.symbol(), QLatin1String(symbol)) << rawValue(state).toStdString();
    }
}

TEST_F(MicKeyModelTest, AutomaticModeIgnoresTapsWhileAssessingHoldModeNever)
{
    mic.check.setState(State::assessing);
    EXPECT_FALSE(key.tapEnabled());
    key.setAutoListen(false);
    EXPECT_TRUE(key.tapEnabled());
    mic.check.setState(State::idle);
    key.setAutoListen(true);
    EXPECT_TRUE(key.tapEnabled());
}

TEST_F(MicKeyModelTest, ScreenReaderTextsOfBothModes)
{
    struct Case {
        bool autoListen;
        State state;
        const char *name;
        const char *action;
    };
    const Case cases[] = {
        {true, State::idle, "Speak", ""},
        {true, State::listening, "Stop listening", ""},
        {false, State::idle, "Hold to record", "Start recording"},
        {false, State::listening, "Recording. Release to stop.", "Stop"},
        {false, State::assessing, "Hold to record", "Start recording"},
    };
    for (const Case &c : cases) {
        key.setAutoListen(c.autoListen);
        mic.check.setState(c.state);
        EXPECT_EQ(key.accessibleName(), QLatin1String(c.name));
        EXPECT_EQ(key.actionName(), QLatin1String(c.action));
    }
}
