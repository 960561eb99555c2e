// When the interruptions of the real backend begin and end, in virtual time: a watched stream's
// loss begins one, a probe of the default input every half second ends it once it works.
#include <chrono>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/audio/QtAudioInterruptions.h"
#include "app/foundation/time/VirtualTime.h"
#include "support/FakeAudioInput.h"
#include "support/FakeAudioOutput.h"

using namespace quendal;
using quendal::testing::FakeAudioInput;

TEST(QtAudioInterruptionsTest, ALostStreamBeginsOneInterruptionThatEndsWhenTheInputOpensAgain)
{
    VirtualTime time;
    bool inputOpens = false;
    int probes = 0;
    QtAudioInterruptions interruptions(&time, [&] {
        ++probes;
        return inputOpens;
    });
    FakeAudioInput input;
    FakeAudioOutput output; // no losses to report: watching it is harmless
    interruptions.watch(input);
    interruptions.watch(output);
    QSignalSpy began(&interruptions, &AudioInterruptions::began);
    QSignalSpy ended(&interruptions, &AudioInterruptions::ended);

    time.advance(std::chrono::seconds(2));
    EXPECT_EQ(probes, 0) << "nothing is probed while nothing was lost";

    emit input.captureLost();
    emit input.captureLost(); // the restart on a dead server fails too
    EXPECT_EQ(began.count(), 1);
    EXPECT_TRUE(interruptions.interrupted());

    time.advance(QtAudioInterruptions::kProbeInterval * 3);
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(interruptions.interrupted());

    inputOpens = true;
    time.advance(QtAudioInterruptions::kProbeInterval);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(interruptions.interrupted());
    time.advance(QtAudioInterruptions::kProbeInterval * 4);
    EXPECT_EQ(probes, 4) << "probing stops with the end";

    emit input.captureLost();
    EXPECT_EQ(began.count(), 2) << "a later loss is a new interruption";
}
