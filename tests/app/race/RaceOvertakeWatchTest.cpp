// Overtakes of the own racer on their own: what is announced and the quiet gap after a change.
#include <gtest/gtest.h>

#include "app/race/session/RaceOvertakeWatch.h"
#include "support/VirtualSeconds.h"

using namespace quendal;
using namespace quendal::test;

TEST(RaceOvertakeWatch, AnnouncesChangesOfTheOwnPlaceAtMostOnceInTheQuietGap)
{
    using Order = std::vector<std::string>;
    struct Look {
        double at; // seconds since the first look
        Order order;
        std::optional<RaceOvertake> announced;
    };
    const Look looks[] = {
        {0.0, {"b", "me", "c"}, std::nullopt},              // the first look has nothing to compare
        {0.5, {"me", "b", "c"}, RaceOvertake{true, "b"}},   // passed b
        {1.0, {"b", "me", "c"}, std::nullopt},              // b back ahead, within the gap
        {2.9, {"b", "c", "me"}, std::nullopt},              // still within 2.5 s of the announced one
        {3.1, {"b", "me", "c"}, RaceOvertake{true, "c"}},   // the gap ran from 0.5 s, not from 1.0 or 2.9
        {3.5, {"b", "me", "c"}, std::nullopt},              // no change
        {6.0, {"b", "c", "me"}, RaceOvertake{false, "c"}},  // fell back behind c
    };
    VirtualSeconds time;
    RaceOvertakeWatch watch(time.time, "me");
    double now = 0;
    for (const Look &look : looks) {
        time.advance(look.at - now);
        now = look.at;
        EXPECT_EQ(watch.look(look.order), look.announced) << "at " << look.at;
        EXPECT_EQ(watch.lastOrder(), look.order) << "at " << look.at;
    }
}
