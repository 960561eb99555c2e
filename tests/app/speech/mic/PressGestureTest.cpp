// The press-and-hold gesture of the microphone key and the record button: exactly one press and
// one release per touch however short or long, the release at the finger's lift (not when the
// minimum duration passes), a move beyond the limit or a cancel ending it once, and the screen
// reader's action.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/time/VirtualTime.h"
#include "app/speech/mic/PressGesture.h"

using namespace quendal;
using namespace std::chrono_literals;

namespace {

struct PressGestureTest : ::testing::Test {
    PressGestureTest()
    {
        gesture.setScheduler(&time);
        gesture.setMinimumDuration(0.05);
        gesture.setMaximumDistance(60);
    }

    VirtualTime time;
    PressGesture gesture;
    QSignalSpy pressed{&gesture, &PressGesture::pressed};
    QSignalSpy released{&gesture, &PressGesture::released};
};

} // namespace

TEST_F(PressGestureTest, APressShorterThanTheMinimumStillGivesOnePressAndOneRelease)
{
    gesture.touchBegan({10, 10});
    EXPECT_TRUE(gesture.pressing());
    time.advance(20ms);
    gesture.touchEnded();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_FALSE(gesture.pressing());
    EXPECT_FALSE(gesture.longPress());
    time.advance(1s);
    EXPECT_EQ(released.count(), 1) << "the minimum's wait was dropped with the touch";
    EXPECT_FALSE(gesture.longPress());
}

TEST_F(PressGestureTest, ALongPressReleasesWhenTheFingerLifts)
{
    gesture.touchBegan({10, 10});
    time.advance(50ms);
    EXPECT_TRUE(gesture.longPress());
    time.advance(3s);
    EXPECT_EQ(released.count(), 0) << "reaching the minimum duration ends nothing";
    gesture.touchEnded();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(PressGestureTest, NeitherCallComesTwiceInARow)
{
    gesture.touchBegan({10, 10});
    gesture.touchBegan({20, 20}); // a second start without an end
    EXPECT_EQ(pressed.count(), 1);
    gesture.touchEnded();
    gesture.touchEnded();
    gesture.touchCancelled();
    EXPECT_EQ(released.count(), 1);
    gesture.touchBegan({10, 10});
    EXPECT_EQ(pressed.count(), 2);
}

TEST_F(PressGestureTest, MovingBeyondTheLimitOrACancelEndsThePressOnce)
{
    gesture.touchBegan({0, 0});
    gesture.touchMoved({36, 48}); // exactly 60 points away: still held
    EXPECT_EQ(released.count(), 0);
    gesture.touchMoved({36, 49});
    EXPECT_EQ(released.count(), 1);
    gesture.touchMoved({0, 0});
    gesture.touchEnded();
    EXPECT_EQ(released.count(), 1) << "the lift after the press ended is nothing";
    EXPECT_EQ(pressed.count(), 1) << "coming back does not press again";

    gesture.setMaximumDistance(80);
    gesture.touchBegan({0, 0});
    gesture.touchMoved({0, 70});
    EXPECT_EQ(released.count(), 1);
    gesture.touchCancelled();
    EXPECT_EQ(released.count(), 2);
}

TEST_F(PressGestureTest, TheScreenReaderActionFollowsTheRecordingState)
{
    EXPECT_EQ(gesture.accessibleName(), QStringLiteral("Hold to record"));
    EXPECT_EQ(gesture.actionName(), QStringLiteral("Start recording"));
    gesture.accessibilityAction();
    EXPECT_EQ(pressed.count(), 1);
    gesture.setRecording(true);
    EXPECT_EQ(gesture.accessibleName(), QStringLiteral("Recording. Release to stop."));
    EXPECT_EQ(gesture.actionName(), QStringLiteral("Stop"));
    gesture.accessibilityAction();
    EXPECT_EQ(released.count(), 1);
    EXPECT_FALSE(gesture.pressing()) << "the action leaves the touch state alone";
}
