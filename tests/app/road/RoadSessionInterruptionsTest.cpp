// Interruptions of the app's audio reach the road through the session's services: one that
// begins while the road runs pauses it; its end, or one outside the run, changes nothing.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/road/RoadSessionRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The road finished by skipping its only gate.
void finishBySkipping(RoadSessionRig &rig)
{
    rig.driveToFirstGate();
    rig.finishWork();
    // Time moves in two steps: the first second lets the road leave the skipped gate, then a full
    // drive brings it to the finish, as no second gate follows.
    rig.session->skip();
    rig.advance(1.0);
    rig.advance(RoadGame::driveDuration);
}

} // namespace

TEST(RoadSessionInterruptionsTest, OnlyABeginningWhileTheRoadRunsPausesIt)
{
    struct Case {
        // A row brings a new road into some state, sends one event and names the phase expected
        // afterwards. The logged flag also selects the microphone checks.
        const char *name;
        std::function<void(RoadSessionRig &)> before;
        std::function<void(FakeAudioInterruptions &)> event;
        RoadPhase phase;
        bool logged;
    };
    const auto begin = [](FakeAudioInterruptions &i) { i.begin(); };
    const auto end = [](FakeAudioInterruptions &i) { i.end(); };
    // No virtual time passes here, so the road is still on its way to the gate.
    const auto started = [](RoadSessionRig &rig) {
        rig.session->begin();
        settle();
    };
    const std::vector<Case> cases{
        {"began while driving", started, begin, RoadPhase::paused, true},
        {"began at the gate", [](RoadSessionRig &rig) { rig.driveToFirstGate(); }, begin, RoadPhase::paused, true},
        {"ended while driving", started, end, RoadPhase::driving, false},
        {"began before the start", [](RoadSessionRig &) {}, begin, RoadPhase::idle, false},
        {"began after the finish", finishBySkipping, begin, RoadPhase::finished, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps the log count from including an earlier row's line.
        RoadSessionRig rig(roadLevel({"tante"}));
        c.before(rig);
        // Read before the event, because the pause stops the recorder; otherwise a microphone that
        // never ran would pass the check below.
        const bool wasRecording = rig.recorderRecording();
        c.event(*rig.interruptions);
        settle();
        EXPECT_EQ(rig.phase(), c.phase);
        EXPECT_EQ(rig.roadLines().count(QStringLiteral("road: interruption")), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(wasRecording);
            EXPECT_FALSE(rig.recorderRecording()) << "the pause stops the microphone";
        }
    }
}

TEST(RoadSessionInterruptionsTest, TheEndOfAnInterruptionDoesNotResumeTheRoad)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.driveToFirstGate();
    rig.interruptions->begin();
    settle();
    // Without a real pause first, the checks after the end would prove nothing.
    ASSERT_EQ(rig.phase(), RoadPhase::paused);
    rig.interruptions->end();
    // Five virtual seconds would also reveal a resume that comes with a delay.
    rig.advance(5.0);
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
    EXPECT_EQ(rig.roadLines().count(QStringLiteral("road: interruption")), 1);
    rig.session->resume();
    settle();
    EXPECT_NE(rig.phase(), RoadPhase::paused) << "the pause panel resumes as after any pause";
}
